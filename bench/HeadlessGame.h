#pragma once
// A game scene as the headless executable plays it, for the benchmarks: preferences and files in a
// temporary data folder, the random seed fixed, the phone's screen, and the 720 x 1280 offscreen target
// drawn every frame, only when a capture asks (as the headless executable does), or not at all.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"

struct HeadlessGame {
    enum class Drawing { EveryFrame, OnDemand, None };
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 1280;

    std::filesystem::path data;
    engine::World world;
    engine::RenderSystem& rs = world.System<engine::RenderSystem>();

    HeadlessGame(std::string_view name, std::string_view scene, Drawing drawing) {
        data = std::filesystem::temp_directory_path() /
               ("deeplume-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(data);
        engine::PlayerPrefs::Open(data.string());
        engine::Application::SetPersistentDataPath(data.string());
        engine::Application::SetHeadless(true);
        engine::Random::InitState(7);
        engine::Screen::SetSize(kWidth, kHeight);
        if (drawing != Drawing::None) {
            rs.CreateOffscreenTarget(kWidth, kHeight);
            rs.autoPresent = false;
            rs.drawEveryFrame = drawing == Drawing::EveryFrame;
        }
        world.System<engine::Input>().SetScreenSize(kWidth, kHeight);
        world.scenes().LoadScene(scene);
    }
    ~HeadlessGame() {
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    void Step(float dt) {
        world.Step(dt);
        if (engine::Graphics* g = rs.graphics()) g->Flush();
    }
};
