/*
 * Parses the flags, registers the component types and hands over to GameApp, whose result becomes
 * the exit code. Unusable arguments print the reason and the usage to stderr and return 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/EngineTypes.h"
#include "game/GameIdentity.h"
#include "game/GameTypes.h"
#include "tovek/TovekTypes.h"

int main(int argc, char** argv) {
    CommandLine options;
    std::string error;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!options.Parse(args, error)) {
        std::fprintf(stderr, "deeplume: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    // Reached only when the whole line was parsed, so --help beside an unknown flag still returns
    // 2.
    if (options.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    // Every module's component types, before any scene names them.
    engine::RegisterEngineTypes();
    Tovek::RegisterTovekTypes();
    RegisterGameTypes();
    GameIdentity::ApplyToApplication();
    GameApp app(std::move(options));
    return app.Run();
}
