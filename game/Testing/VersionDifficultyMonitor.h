#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

class GameManager;
class JellyfishManager;
class VersionDifficultyMonitoring;

// A tuning aid in the game scene: after every finished game it records the score, the change of the star
// balance and the game's duration (game time) under the jellyfish played, in one JSON file per
// application version in the data folder, so that versions can be compared.
class VersionDifficultyMonitor : public engine::Component {
public:
    static constexpr const char* FilePrefix = "DifficultyMonitoring_Version_";
    // Larger files are not read: the record of a few thousand games is far smaller.
    static constexpr size_t MaxFileBytes = 16u * 1024u * 1024u;

    engine::Ref<JellyfishManager> _jellyfishManager;

    VersionDifficultyMonitor();
    ~VersionDifficultyMonitor() override;

    // "DifficultyMonitoring_Version_" + version, every "." made "_".
    static std::string FileNameFor(const std::string& version);

    // Starts an empty record; the file changes at the next recorded game.
    void ResetMonitoring();
    // Reads the file. A file that cannot be understood is set aside beside it and the record starts
    // afresh; one that cannot be read at all leaves the record as it was.
    void LoadFromFile();
    void SaveNewPointsAndStarsPerMinute(const std::string& jellyfishName, int points, int stars,
                                        float duration);
    // The report of every jellyfish, to the clipboard and the log.
    std::string PrintVersionDifficultyMonitoring();

    const VersionDifficultyMonitoring* Record() const { return _versionDifficultyMonitoring.get(); }
    const std::string& FilePath() const { return _filePath; }

    void Start() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<VersionDifficultyMonitor>& t);

private:
    void OnNewGame();
    void OnGameOver();
    void PrintStarsPerHourForJellyfish(const std::string& jellyfishName) const;
    void SetAside(const std::string& why);
    void PrintReportMessage() { PrintVersionDifficultyMonitoring(); }

    engine::Ref<GameManager> _gameManager;
    std::string _filePath;
    std::unique_ptr<VersionDifficultyMonitoring> _versionDifficultyMonitoring;
    int _starCountAtNewGame = 0;
    float _newGameStartTime = 0.0f;
};
