/*
 * Keeps the borders of sprites in one table of the engine context, under a mutex that both
 * accessors hold while they touch the map.
 */
#include "engine/ui/UISpriteBorders.h"

#include <map>
#include <mutex>
#include <string>

#include "engine/core/EngineContext.h"

namespace engine {

namespace {
struct Table {
    std::mutex mutex;
    std::map<std::string, UISpriteBorder, std::less<>> borders;  // "atlas/sprite"
};
Table& T() {
    return EngineContext::Get<Table>();
}
std::string Key(std::string_view atlas, std::string_view sprite) {
    std::string k(atlas);
    k.push_back('/');
    k.append(sprite);
    return k;
}
}  // namespace

void UISpriteBorders::Set(std::string_view atlas, std::string_view sprite, UISpriteBorder border) {
    std::lock_guard<std::mutex> lock(T().mutex);
    // Adds the entry or replaces an earlier one.
    T().borders[Key(atlas, sprite)] = border;
}

UISpriteBorder UISpriteBorders::Get(std::string_view atlas, std::string_view sprite) {
    std::lock_guard<std::mutex> lock(T().mutex);
    auto it = T().borders.find(Key(atlas, sprite));
    // The value is copied out under the lock, so no caller holds a reference into the map.
    return it == T().borders.end() ? UISpriteBorder{} : it->second;
}

}  // namespace engine
