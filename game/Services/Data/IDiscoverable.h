/*
 * An abstract interface that exposes an entry's name, id and reward and lets callers trigger its
 * discovery, while derived classes supply the behaviour and control copying.
 */
#pragma once
#include <string>

namespace Deeplume::Core {

// Something the encyclopedia can record.
class IDiscoverable {
public:
    virtual ~IDiscoverable() = default;
    virtual const std::string& Name() const = 0;
    virtual int Id() const = 0;
    virtual int DiscoveryReward() const = 0;
    virtual void Discover() = 0;

protected:
    IDiscoverable() = default;
    IDiscoverable(const IDiscoverable&) = default;
    IDiscoverable& operator=(const IDiscoverable&) = default;
};

}  // namespace Deeplume::Core
