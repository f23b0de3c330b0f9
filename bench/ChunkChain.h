#pragma once
// The real game scene with a hatched jellyfish whose light never runs out, for the benchmarks that walk
// it from chunk to chunk: put it into an open exit of the chunk it is in, let the next one load.
#include <string_view>
#include <vector>

#include "HeadlessGame.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"
#include "game/InGame/WorldGeneration/Chunks/Connectors/Connector.h"

struct ChunkChain {
    static constexpr float kFrame = 1.0f / 60.0f;

    HeadlessGame game;
    GameManager* hub = nullptr;
    Jelly* jelly = nullptr;

    ChunkChain(std::string_view name, HeadlessGame::Drawing drawing)
        : game(name, "Survival_Legacy", drawing) {
        // Touch input opens with the main menu, 2.5 s after the scene starts.
        for (int i = 0; i < 180; ++i) game.Step(kFrame);
        hub = GameManager::Instance();
        if (hub) jelly = hub->PlayerScript.Get();
        if (!jelly) return;
        jelly->lightDoesNotDeplete = true;
        engine::SwipeGesture up;
        up.vector = {0, 300};
        jelly->OnSwipeEnd(up);  // hatch
        for (int i = 0; i < 60; ++i) game.Step(kFrame);
    }

    void PutPlayer(engine::Vector3 at) {
        if (engine::Rigidbody2D* body = jelly->thisRigidbody.Get()) {
            body->SetPosition({at.x, at.y});
            body->SetVelocity({0, 0});
        }
    }
    // An open exit of the chunk the player is in.
    Deeplume::WorldGeneration::Connector* OpenExit() {
        using Deeplume::WorldGeneration::Connector;
        auto& chunks = hub->ChunkLoader()->ActiveChunks;
        if (chunks.empty() || !chunks.back()) return nullptr;
        std::vector<Connector*> exits;
        chunks.back()->GetComponentsInChildren(exits);
        for (Connector* c : exits)
            if (!c->returnConnector && c->loadState == Connector::LoadState::Unloaded) return c;
        return nullptr;
    }
    // Just inside the exit, where its trigger is.
    void PutPlayerInto(Deeplume::WorldGeneration::Connector& exit) {
        PutPlayer(exit.transform().Position() - exit.transform().Up() * 0.8f);
    }
};
