/*
 * Requests go straight down to the engine's static key-value store, while the store's text
 * messages come up through the On... methods, which parse them and raise them to subscribers. No
 * key or value is kept here, and `debugMode` decides nothing but whether some log lines are
 * written.
 */
#include "tovek/Native/iOS/iCloudKeyValueStorage.h"

#include "engine/core/Log.h"
#include "engine/services/CloudKeyValueStore.h"

namespace Tovek::Native::iOS {

using engine::CloudKeyValueStore;

iCloudKeyValueStorage::iCloudKeyValueStorage(bool debug) : debugMode(debug) {}

void iCloudKeyValueStorage::Initialize(InitializedCallback onInitialized) {
    CloudKeyValueStore::Initialize(std::move(onInitialized));
}

std::optional<std::vector<std::string>> iCloudKeyValueStorage::GetAllKeys() {
    return CloudKeyValueStore::GetAllKeys();
}

std::optional<std::string> iCloudKeyValueStorage::GetString(const std::string& key) {
    return CloudKeyValueStore::GetString(key);
}

void iCloudKeyValueStorage::SetString(const std::string& key, const std::string& value) {
    CloudKeyValueStore::SetString(key, value);
}

void iCloudKeyValueStorage::DeleteKey(const std::string& key) {
    CloudKeyValueStore::DeleteKey(key);
}

bool iCloudKeyValueStorage::HasKey(const std::string& key) {
    return CloudKeyValueStore::HasKey(key);
}

void iCloudKeyValueStorage::OnCloudDataChanged(const std::string& keys) {
    if (debugMode) engine::Log::Info("ICloudKeyValueStorage: iCloud KVS changed keys: " + keys + ".");
}

void iCloudKeyValueStorage::OnBoolIsTrue(const std::string& key) {
    engine::Log::Info("iCloud Manager : Bool=true received for key: " + key);
    OnBoolReceived.Raise(key);
}

void iCloudKeyValueStorage::OnCloudData(const std::string& keyAndValue) {
    // The first bar separates, so a value may contain bars but a key may not: "a|b|c" gives key
    // "a" and value "b|c". A message without a bar raises nothing.
    size_t bar = keyAndValue.find('|');
    if (bar == std::string::npos) return;
    CloudKeyValueRecord record{keyAndValue.substr(0, bar), keyAndValue.substr(bar + 1)};
    if (debugMode)
        engine::Log::Info("iCloud Manager : Data received for key: " + record.key +
                          ". Value is: " + record.value);
    OnDataReceived.Raise(record);
}

void iCloudKeyValueStorage::OnCloudDataEmpty(const std::string& text) {
    // The bar is optional here: without one, find gives npos and substr keeps the whole text as
    // the key. Subscribers get the result through the same event as ordinary data.
    CloudKeyValueRecord record{text.substr(0, text.find('|')), "null"};
    if (debugMode) engine::Log::Info("iCloud Manager : Empty data received for key: " + record.key);
    OnDataReceived.Raise(record);
}

}  // namespace Tovek::Native::iOS
