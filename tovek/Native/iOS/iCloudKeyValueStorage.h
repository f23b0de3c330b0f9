#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/CallbackList.h"
#include "tovek/Native/iOS/CloudKeyValueRecord.h"

namespace Tovek::Native::iOS {

// A thin wrapper of the cloud key-value store, and the receiver of the store's messages.
class iCloudKeyValueStorage {
public:
    using InitializedCallback = std::function<void(const std::string& message)>;

    explicit iCloudKeyValueStorage(bool debugMode);

    bool debugMode = false;
    engine::CallbackList<const std::string&> OnBoolReceived;
    engine::CallbackList<const CloudKeyValueRecord&> OnDataReceived;
    engine::CallbackList<const std::vector<CloudKeyValueRecord>&> OnICloudStoreDidChangeExternally;

    // Starts the store; `onInitialized` receives "OK" or the reason it failed, later.
    void Initialize(InitializedCallback onInitialized);
    std::optional<std::vector<std::string>> GetAllKeys();
    std::optional<std::string> GetString(const std::string& key);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    bool HasKey(const std::string& key);

    // Messages of the store.
    void OnCloudDataChanged(const std::string& keys);
    void OnBoolIsTrue(const std::string& key);
    void OnCloudData(const std::string& keyAndValue);
    void OnCloudDataEmpty(const std::string& text);
};

}  // namespace Tovek::Native::iOS
