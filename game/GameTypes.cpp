// Every component type of the game, one line each, sorted by class name (the includes by path).
// To add a component: include its header below and add `engine::RegisterComponent<YourType>();` at its
// place in the list; its .cpp needs nothing. Scenes, templates and tests (their test main calls this)
// then find it by its class name. A test's own types go in `TEST_COMPONENTS(...)` of
// tests/support/TestTypes.h instead.
#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/InGame/AI/Actions/InkReleaser.h"
#include "game/InGame/AI/Actions/ReleaseToxins.h"
#include "game/InGame/AI/Actions/ReleaseToxinsOnContact.h"
#include "game/InGame/AI/Anemone.h"
#include "game/InGame/AI/AnglerFish.h"
#include "game/InGame/AI/BobbitWorm.h"
#include "game/InGame/AI/BulbFish.h"
#include "game/InGame/AI/BulbFishTutorial.h"
#include "game/InGame/AI/CarnivorousPlant.h"
#include "game/InGame/AI/CaveWorm.h"
#include "game/InGame/AI/Fish.h"
#include "game/InGame/AI/FishModel.h"
#include "game/InGame/AI/Flock/FlockAgent.h"
#include "game/InGame/AI/Flock/FlockController.h"
#include "game/InGame/AI/GiantSquid.h"
#include "game/InGame/AI/MiniSub.h"
#include "game/InGame/AI/Monster.h"
#include "game/InGame/AI/MotileLifeform.h"
#include "game/InGame/AI/Parasite.h"
#include "game/InGame/AI/Predator.h"
#include "game/InGame/AI/Sunflower.h"
#include "game/InGame/AI/Vahatitipa.h"
#include "game/InGame/AI/WallCrawler.h"
#include "game/InGame/AI/Worm.h"
#include "game/InGame/AI/Zoanthid.h"
#include "game/InGame/Abilities/AbilityManager.h"
#include "game/InGame/Abilities/Supersense.h"
#include "game/InGame/Audio/AudioMoodZone.h"
#include "game/InGame/Audio/MusicController.h"
#include "game/InGame/Camera/GameCamera.h"
#include "game/InGame/Collectibles/Chest.h"
#include "game/InGame/Collectibles/CollectibleKohatora.h"
#include "game/InGame/Collectibles/CollectibleLight.h"
#include "game/InGame/Collectibles/CollectibleStar.h"
#include "game/InGame/Collectibles/CrystalSpark.h"
#include "game/InGame/Collectibles/Plantern.h"
#include "game/InGame/Collectibles/PopStar.h"
#include "game/InGame/Collectibles/SparkSpawner.h"
#include "game/InGame/Collectibles/Star.h"
#include "game/InGame/Effects/DespawnEffectOnRestart.h"
#include "game/InGame/Effects/FakeGroundShadow.h"
#include "game/InGame/Effects/FakeWallShadow.h"
#include "game/InGame/Effects/Highlight.h"
#include "game/InGame/Effects/LocalRotationFakeShadow.h"
#include "game/InGame/Effects/PeriodicShadow.h"
#include "game/InGame/Effects/Shockwave.h"
#include "game/InGame/Effects/SpikeShadow.h"
#include "game/InGame/Events/AchievementTrigger.h"
#include "game/InGame/Events/GenericTrigger.h"
#include "game/InGame/Events/ThresholdTrigger.h"
#include "game/InGame/Events/TriggerEvent.h"
#include "game/InGame/Exploration/Discovery.h"
#include "game/InGame/Exploration/DiscoveryBeacon.h"
#include "game/InGame/Exploration/DiscoveryScanner.h"
#include "game/InGame/Exploration/ExplorationManager.h"
#include "game/InGame/Exploration/KohatoraAvailability.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Mechanism/Insert.h"
#include "game/InGame/Mechanism/Mechanism.h"
#include "game/InGame/Misc/Blob.h"
#include "game/InGame/Misc/BorderTeleporter.h"
#include "game/InGame/Misc/Boulder.h"
#include "game/InGame/Misc/BoulderSpawner.h"
#include "game/InGame/Misc/Bubble.h"
#include "game/InGame/Misc/BubbleSpawner.h"
#include "game/InGame/Misc/Checkpoint.h"
#include "game/InGame/Misc/ConstantForce2D.h"
#include "game/InGame/Misc/Creatures/FishMouthMovement.h"
#include "game/InGame/Misc/Damager.h"
#include "game/InGame/Misc/Spikes.h"
#include "game/InGame/Misc/Sticky.h"
#include "game/InGame/Misc/Teleporter.h"
#include "game/InGame/Misc/Tiki/Tiki.h"
#include "game/InGame/Misc/Tiki/TikiLabel.h"
#include "game/InGame/Misc/WaterCurrent.h"
#include "game/InGame/Player/Egg.h"
#include "game/InGame/Player/Jelly.h"
#include "game/InGame/Player/JellyfishBody.h"
#include "game/InGame/Player/JellyfishManager.h"
#include "game/InGame/WorldGeneration/Chunks/Chunk.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkActivator.h"
#include "game/InGame/WorldGeneration/Chunks/Connectors/Connector.h"
#include "game/InGame/WorldGeneration/Chunks/Connectors/ExitHole.h"
#include "game/InGame/WorldGeneration/Misc/BlockingFog.h"
#include "game/InGame/WorldGeneration/Misc/Confuser.h"
#include "game/InGame/WorldGeneration/Misc/DecorativeMonster.h"
#include "game/InGame/WorldGeneration/Misc/Guide.h"
#include "game/InGame/WorldGeneration/Misc/ReplaceOnEnable.h"
#include "game/InGame/WorldGeneration/Misc/Spawner.h"
#include "game/InGame/WorldGeneration/Randomizing/MeshVariant.h"
#include "game/InGame/WorldGeneration/Randomizing/Obstacle.h"
#include "game/InGame/WorldGeneration/Randomizing/RandomEnableObject.h"
#include "game/InGame/WorldGeneration/Randomizing/RandomSwitcher.h"
#include "game/InGame/WorldGeneration/Randomizing/Randomizer.h"
#include "game/InGame/WorldGeneration/Randomizing/Rarity.h"
#include "game/InGame/WorldGeneration/Randomizing/SetRandomizer.h"
#include "game/InGame/WorldGeneration/Wildlife/DecorationSpawner.h"
#include "game/InGame/WorldGeneration/Wildlife/GiantAnemoneSpawner.h"
#include "game/InGame/WorldGeneration/Wildlife/SpecialBotanicaSpawner.h"
#include "game/LevelDesign/Arrow.h"
#include "game/LevelDesign/Cachette.h"
#include "game/LevelDesign/ChunkBoundariesUpdater.h"
#include "game/LevelDesign/DestroyOnAwake.h"
#include "game/LevelDesign/DistanceActivation.h"
#include "game/LevelDesign/Infinite_Rotation.h"
#include "game/LevelDesign/InteractiveLetter.h"
#include "game/LevelDesign/LookAt2D.h"
#include "game/LevelDesign/PlatformDisable.h"
#include "game/LevelDesign/ResetTransforms.h"
#include "game/LevelDesign/TrackPosition.h"
#include "game/Prototyping/PlayerMiniSub.h"
#include "game/Services/AchievementsLeaderboards/GameServicesManager.h"
#include "game/Services/AchievementsLeaderboards/GameServicesTesting.h"
#include "game/Services/AchievementsLeaderboards/Ombrel.h"
#include "game/Services/Ads/ABTester.h"
#include "game/Services/Ads/AdManager.h"
#include "game/Services/Ads/IncentiveManager.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/GameSaving/SaveGameTesting.h"
#include "game/Services/GameSaving/SavedKohatoraConflictResolutionTester.h"
#include "game/Services/InitApp.h"
#include "game/Services/IntroFrames.h"
#include "game/Services/Kohatora/KohatoraAssembler.h"
#include "game/Services/Kohatora/KohatoraManager.h"
#include "game/Services/Localization/Localizer.h"
#include "game/Services/Monitoring/MonitorOutput.h"
#include "game/Services/Monitoring/PerformanceMonitor.h"
#include "game/Services/Screenshots/ReplayManager.h"
#include "game/Services/Screenshots/ScreenshotController.h"
#include "game/Services/Social/SocialManager.h"
#include "game/Services/SplashScreen.h"
#include "game/Services/TextureSwapAnimation.h"
#include "game/Services/Tools/FPSCounter.h"
#include "game/Services/Tools/FloatingOrigin.h"
#include "game/Services/Tools/HighQualitySwitcher.h"
#include "game/Services/Tools/Performance.h"
#include "game/Services/Tools/Screenshot.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/Services/Tutorial/TutorialTrigger.h"
#include "game/Services/Wildlife/ReactiveSessile.h"
#include "game/Shading/DeeplumeLight.h"
#include "game/Shading/DeeplumeShaderCore.h"
#include "game/Shading/WaterBackdrop.h"
#include "game/Shading/WaterMotes.h"
#include "game/Testing/GeneralDebugging.h"
#include "game/Testing/PerformanceComparison.h"
#include "game/Testing/PooledTemplateCatalog.h"
#include "game/Testing/PreyStandIn.h"
#include "game/Testing/SceneLoadTimeTest.h"
#include "game/Testing/Shaders/FishShaderAutoAnimate.h"
#include "game/Testing/StartInChunk.h"
#include "game/Testing/StatDisplay.h"
#include "game/Testing/TestTween.h"
#include "game/Testing/TestVertexAnim.h"
#include "game/Testing/TimedMessageSender.h"
#include "game/Testing/VersionDifficultyMonitor.h"
#include "game/Testing/WildlifeTestSpawner.h"
#include "game/Tools/ReplaceChildrenWithTemplate.h"
#include "game/UI/Buttons/ButtonShareScore.h"
#include "game/UI/Buttons/ButtonShareScoreIncentivized.h"
#include "game/UI/Buttons/DisableObjectButton.h"
#include "game/UI/Buttons/GenericButton.h"
#include "game/UI/Buttons/MenuNavButton.h"
#include "game/UI/Buttons/OpenSceneButton.h"
#include "game/UI/Buttons/OpenURLButton.h"
#include "game/UI/Buttons/PreferenceBoolToggle.h"
#include "game/UI/Buttons/ShaderTestButton.h"
#include "game/UI/Buttons/StarButton.h"
#include "game/UI/Buttons/ToggleObjectButton.h"
#include "game/UI/Buttons/ToggleObjectsButton.h"
#include "game/UI/Buttons/VideoAdButton.h"
#include "game/UI/Buttons/WatchVideoAdButton.h"
#include "game/UI/Debugging/DebuggingShaderVerificationUI.h"
#include "game/UI/Encyclopedia/DiscoveryNotification.h"
#include "game/UI/Encyclopedia/Encyclopedia.h"
#include "game/UI/Encyclopedia/EncyclopediaEntry.h"
#include "game/UI/Encyclopedia/EncyclopediaTab.h"
#include "game/UI/Encyclopedia/KohatoraUnlockButton.h"
#include "game/UI/Font/SetDynamicFontFromOS.h"
#include "game/UI/Misc/BalanceLabel.h"
#include "game/UI/Misc/DoubleTapHint.h"
#include "game/UI/Misc/LocalizedPosition.h"
#include "game/UI/TitleActivatorCodes/TitleActivatorCodesManager.h"
#include "game/UI/TitleActivatorCodes/TitleLetterButton.h"
#include "game/UI/Tools/DynamicCenter.h"
#include "game/UI/Tools/LabelCountdown.h"
#include "game/UI/Tools/LocalizeLabelSpacing.h"
#include "game/UI/Tools/LocalizedLabel.h"
#include "game/UI/Tools/OrderChildren.h"
#include "game/UI/Tools/PlatformSwitch.h"
#include "game/UI/Tools/PlatformTextSwitch.h"
#include "game/UI/Tools/SocialUserAuthSwitch.h"
#include "game/UI/Tools/UIBlink.h"
#include "game/UI/Tutorial/HelpBubble.h"
#include "game/UI/Tutorial/HelpBubbleButton.h"
#include "game/UI/Tutorial/HelpBubbleCloser.h"
#include "game/UI/Tutorial/TutoToPage.h"
#include "game/UI/Tutorial/Tutorial.h"
#include "game/UI/Windows/AbilityButton.h"
#include "game/UI/Windows/AbilityInfo.h"
#include "game/UI/Windows/AbilityNavigator.h"
#include "game/UI/Windows/AbilitySlot.h"
#include "game/UI/Windows/AbilitySwitcher.h"
#include "game/UI/Windows/DebugMenu/DebugConfirmButton.h"
#include "game/UI/Windows/DebugMenu/DebugMenuGate.h"
#include "game/UI/Windows/DebugMenu/DebugUIMenuSelectionDropdown.h"
#include "game/UI/Windows/DebugMenu/LanguageSelectionPopup.h"
#include "game/UI/Windows/JellyfishSelector.h"
#include "game/UI/Windows/MainMenu.h"
#include "game/UI/Windows/UserInterfaceController.h"
#include "game/UI/Windows/UserInterfaceTree.h"

// Fills the engine's type registry with one plain call per component type. Nothing here is
// registered until this function runs, so a scene or template that names one of these types has to
// be loaded after it. The body has no branch and no build switch: types from game/Testing and
// game/Prototyping go in beside those of normal play, in whichever build calls it. The function
// stands at global scope and opens no namespace, so a type from a namespace is written with its
// full qualifier, while its place in the list comes from the last part of the name alone.
void RegisterGameTypes() {
    // The sort goes by character code, where capitals come before small letters. ABTester and
    // AbilityButton part at their second letter, B (66) against b (98), so ABTester leads. A sort
    // that ignores case would put it after the Ability types, so an editor's sort command must be
    // case-sensitive to keep this order.
    engine::RegisterComponent<ABTester>();
    engine::RegisterComponent<AbilityButton>();
    engine::RegisterComponent<AbilityInfo>();
    engine::RegisterComponent<AbilityManager>();
    engine::RegisterComponent<AbilityNavigator>();
    engine::RegisterComponent<AbilitySlot>();
    engine::RegisterComponent<AbilitySwitcher>();
    engine::RegisterComponent<AchievementTrigger>();
    engine::RegisterComponent<AdManager>();
    engine::RegisterComponent<Anemone>();
    engine::RegisterComponent<AnglerFish>();
    engine::RegisterComponent<Arrow>();
    engine::RegisterComponent<AudioMoodZone>();
    engine::RegisterComponent<BalanceLabel>();
    engine::RegisterComponent<Blob>();
    engine::RegisterComponent<BlockingFog>();
    engine::RegisterComponent<BobbitWorm>();
    engine::RegisterComponent<BorderTeleporter>();
    // A name that is the whole beginning of another sorts first: Boulder stands before
    // BoulderSpawner, and in the same way Bubble before BubbleSpawner and BulbFish before
    // BulbFishTutorial. A new type whose name extends one of these goes somewhere below it, never
    // above.
    engine::RegisterComponent<Boulder>();
    engine::RegisterComponent<BoulderSpawner>();
    engine::RegisterComponent<Bubble>();
    engine::RegisterComponent<BubbleSpawner>();
    engine::RegisterComponent<BulbFish>();
    engine::RegisterComponent<BulbFishTutorial>();
    engine::RegisterComponent<ButtonShareScore>();
    engine::RegisterComponent<ButtonShareScoreIncentivized>();
    engine::RegisterComponent<Cachette>();
    engine::RegisterComponent<CarnivorousPlant>();
    engine::RegisterComponent<CaveWorm>();
    engine::RegisterComponent<Checkpoint>();
    engine::RegisterComponent<Chest>();
    // The qualifier plays no part in the order: Chunk sorts under C, after Chest (e before u), and
    // not under D for Deeplume. Moving a type to another namespace therefore changes the text of
    // its line but not the place of the line.
    engine::RegisterComponent<Deeplume::WorldGeneration::Chunk>();
    engine::RegisterComponent<Deeplume::WorldGeneration::ChunkActivator>();
    // A shared prefix does not mean a shared namespace. ChunkBoundariesUpdater is global and its
    // header is in game/LevelDesign, while the two Chunk types above it belong to
    // Deeplume::WorldGeneration.
    engine::RegisterComponent<ChunkBoundariesUpdater>();
    engine::RegisterComponent<CollectibleKohatora>();
    engine::RegisterComponent<CollectibleLight>();
    // CollectibleStar is in Deeplume::Currency, while the two Collectible types above it are
    // global, though the headers of all three sit in the same folder. Take the qualifier from the
    // class's own declaration, not from where its header lies.
    engine::RegisterComponent<Deeplume::Currency::CollectibleStar>();
    engine::RegisterComponent<Confuser>();
    // Confuser, Connector and ConstantForce2D agree on Con, so the fourth letter settles them: f,
    // n, s.
    engine::RegisterComponent<Deeplume::WorldGeneration::Connector>();
    engine::RegisterComponent<ConstantForce2D>();
    engine::RegisterComponent<CrystalSpark>();
    engine::RegisterComponent<Damager>();
    // Four names start with Debug, and their sixth character settles the order: C, M, U, then the
    // small g of DebuggingShaderVerificationUI. That last one also lives a namespace deeper than
    // the others, in Deeplume::UI::Debugging.
    engine::RegisterComponent<Deeplume::UI::DebugConfirmButton>();
    engine::RegisterComponent<Deeplume::UI::DebugMenuGate>();
    engine::RegisterComponent<Deeplume::UI::DebugUIMenuSelectionDropdown>();
    engine::RegisterComponent<Deeplume::UI::Debugging::DebuggingShaderVerificationUI>();
    engine::RegisterComponent<DecorationSpawner>();
    engine::RegisterComponent<DecorativeMonster>();
    // Here Deeplume is part of the class name and not a namespace, so these two really do sort
    // under D: Dec of DecorativeMonster, then Dee, then Des of DespawnEffectOnRestart.
    engine::RegisterComponent<DeeplumeLight>();
    engine::RegisterComponent<DeeplumeShaderCore>();
    engine::RegisterComponent<DespawnEffectOnRestart>();
    engine::RegisterComponent<DestroyOnAwake>();
    engine::RegisterComponent<DisableObjectButton>();
    engine::RegisterComponent<Discovery>();
    engine::RegisterComponent<DiscoveryBeacon>();
    engine::RegisterComponent<DiscoveryNotification>();
    engine::RegisterComponent<DiscoveryScanner>();
    engine::RegisterComponent<DistanceActivation>();
    engine::RegisterComponent<DoubleTapHint>();
    engine::RegisterComponent<DynamicCenter>();
    engine::RegisterComponent<Egg>();
    engine::RegisterComponent<Encyclopedia>();
    engine::RegisterComponent<EncyclopediaEntry>();
    engine::RegisterComponent<EncyclopediaTab>();
    // ExitHole and Connector come from the same Connectors folder, so their includes are
    // neighbours, but their calls stand far apart because this list goes by name. Exi puts
    // ExitHole just before ExplorationManager with its Exp.
    engine::RegisterComponent<Deeplume::WorldGeneration::ExitHole>();
    engine::RegisterComponent<ExplorationManager>();
    // Capitals first again: P (80) comes before a (97), so FPSCounter opens the F names, ahead of
    // FakeGroundShadow.
    engine::RegisterComponent<FPSCounter>();
    engine::RegisterComponent<FakeGroundShadow>();
    // The header is in game/InGame/Effects but the namespace is
    // Deeplume::Gameplay::Visuals::Effects, so neither can be worked out from the other.
    // FakeGroundShadow, from the same folder, has no namespace at all.
    engine::RegisterComponent<Deeplume::Gameplay::Visuals::Effects::FakeWallShadow>();
    engine::RegisterComponent<Fish>();
    // FishModel and FishMouthMovement agree up to FishMo, then d comes before u;
    // FishShaderAutoAnimate follows because S comes after M. Fish, as the beginning of all three,
    // stands first. The includes of these four are spread over three folders, so look for them by
    // path.
    engine::RegisterComponent<FishModel>();
    engine::RegisterComponent<FishMouthMovement>();
    engine::RegisterComponent<Deeplume::Testing::Shaders::FishShaderAutoAnimate>();
    engine::RegisterComponent<FloatingOrigin>();
    engine::RegisterComponent<FlockAgent>();
    engine::RegisterComponent<FlockController>();
    engine::RegisterComponent<GameCamera>();
    engine::RegisterComponent<GameManager>();
    // GameSaver goes before GameServicesManager because a comes before e after GameS. It is the
    // one Game type here that needs a qualifier.
    engine::RegisterComponent<Deeplume::Services::GameSaving::GameSaver>();
    engine::RegisterComponent<GameServicesManager>();
    engine::RegisterComponent<GameServicesTesting>();
    engine::RegisterComponent<GeneralDebugging>();
    engine::RegisterComponent<GenericButton>();
    engine::RegisterComponent<GenericTrigger>();
    engine::RegisterComponent<GiantAnemoneSpawner>();
    engine::RegisterComponent<GiantSquid>();
    engine::RegisterComponent<Guide>();
    engine::RegisterComponent<HelpBubble>();
    engine::RegisterComponent<HelpBubbleButton>();
    engine::RegisterComponent<HelpBubbleCloser>();
    // The longer name leads because the two part right after High: Q (81) comes before l (108).
    // Sorting without regard to case would swap these lines.
    engine::RegisterComponent<HighQualitySwitcher>();
    engine::RegisterComponent<Highlight>();
    engine::RegisterComponent<IncentiveManager>();
    // The underscore belongs to the class name, so scene data that asks for this type has to spell
    // it the same way. It has no effect on the order, which is settled by the third letter:
    // IncentiveManager, Infinite_Rotation, InitApp, InkReleaser, Insert.
    engine::RegisterComponent<Infinite_Rotation>();
    engine::RegisterComponent<InitApp>();
    engine::RegisterComponent<InkReleaser>();
    engine::RegisterComponent<Insert>();
    engine::RegisterComponent<InteractiveLetter>();
    engine::RegisterComponent<IntroFrames>();
    engine::RegisterComponent<Jelly>();
    engine::RegisterComponent<JellyfishBody>();
    engine::RegisterComponent<JellyfishManager>();
    engine::RegisterComponent<JellyfishSelector>();
    // The Kohatora types are mixed: the assembler and the manager belong to Deeplume::Kohatora,
    // while KohatoraAvailability and KohatoraUnlockButton are global. They still interleave by
    // name, As before Av before M before U.
    engine::RegisterComponent<Deeplume::Kohatora::KohatoraAssembler>();
    engine::RegisterComponent<KohatoraAvailability>();
    engine::RegisterComponent<Deeplume::Kohatora::KohatoraManager>();
    engine::RegisterComponent<KohatoraUnlockButton>();
    engine::RegisterComponent<LabelCountdown>();
    engine::RegisterComponent<Deeplume::UI::LanguageSelectionPopup>();
    // The case rule applies twice in this group. After Local, R (82) comes before i (105), so
    // LocalRotationFakeShadow leads. After Localize, L (76) comes before d (100), so
    // LocalizeLabelSpacing goes ahead of LocalizedLabel and LocalizedPosition. Localizer closes
    // the group, since r comes after d.
    engine::RegisterComponent<LocalRotationFakeShadow>();
    engine::RegisterComponent<LocalizeLabelSpacing>();
    engine::RegisterComponent<LocalizedLabel>();
    engine::RegisterComponent<LocalizedPosition>();
    engine::RegisterComponent<Localizer>();
    engine::RegisterComponent<LookAt2D>();
    engine::RegisterComponent<MainMenu>();
    engine::RegisterComponent<Mechanism>();
    engine::RegisterComponent<MenuNavButton>();
    engine::RegisterComponent<MeshVariant>();
    engine::RegisterComponent<MiniSub>();
    // MonitorOutput and Monster differ first at their fourth letter, i before s. They are
    // neighbours by spelling only: one header is under Services/Monitoring, the other under
    // InGame/AI.
    engine::RegisterComponent<MonitorOutput>();
    engine::RegisterComponent<Monster>();
    engine::RegisterComponent<MotileLifeform>();
    engine::RegisterComponent<MusicController>();
    engine::RegisterComponent<Obstacle>();
    engine::RegisterComponent<Ombrel>();
    engine::RegisterComponent<OpenSceneButton>();
    engine::RegisterComponent<OpenURLButton>();
    engine::RegisterComponent<OrderChildren>();
    engine::RegisterComponent<Parasite>();
    engine::RegisterComponent<Performance>();
    // Only this one of the three Performance types is in Deeplume::Testing. Performance comes
    // first as the beginning of the other two, then C before M; PeriodicShadow follows them
    // because Perf comes before Peri.
    engine::RegisterComponent<Deeplume::Testing::PerformanceComparison>();
    engine::RegisterComponent<PerformanceMonitor>();
    engine::RegisterComponent<PeriodicShadow>();
    engine::RegisterComponent<Plantern>();
    engine::RegisterComponent<PlatformDisable>();
    engine::RegisterComponent<PlatformSwitch>();
    engine::RegisterComponent<PlatformTextSwitch>();
    engine::RegisterComponent<PlayerMiniSub>();
    engine::RegisterComponent<PooledTemplateCatalog>();
    engine::RegisterComponent<PopStar>();
    // The fourth letter decides here: Pred, Pref, Prey.
    engine::RegisterComponent<Predator>();
    engine::RegisterComponent<PreferenceBoolToggle>();
    engine::RegisterComponent<PreyStandIn>();
    // The one type in this list from the Tovek namespace; the others are global or somewhere under
    // Deeplume. Its header still lies in the game's Randomizing folder. After Random the order is
    // E, S, then the small i of Randomizer.
    engine::RegisterComponent<Tovek::RandomEnableObject>();
    engine::RegisterComponent<RandomSwitcher>();
    engine::RegisterComponent<Randomizer>();
    engine::RegisterComponent<Rarity>();
    engine::RegisterComponent<Deeplume::ReactiveSessile>();
    // This type and the next are in Deeplume::Behaviours, though InkReleaser, whose header is in
    // the same Actions folder, is global.
    engine::RegisterComponent<Deeplume::Behaviours::ReleaseToxins>();
    engine::RegisterComponent<Deeplume::Behaviours::ReleaseToxinsOnContact>();
    engine::RegisterComponent<ReplaceChildrenWithTemplate>();
    engine::RegisterComponent<ReplaceOnEnable>();
    engine::RegisterComponent<ReplayManager>();
    engine::RegisterComponent<ResetTransforms>();
    // SaveGameTesting comes before SavedKohatoraConflictResolutionTester because G (71) precedes d
    // (100).
    engine::RegisterComponent<SaveGameTesting>();
    engine::RegisterComponent<SavedKohatoraConflictResolutionTester>();
    engine::RegisterComponent<SceneLoadTimeTest>();
    engine::RegisterComponent<Screenshot>();
    engine::RegisterComponent<ScreenshotController>();
    engine::RegisterComponent<Deeplume::UI::SetDynamicFontFromOS>();
    engine::RegisterComponent<SetRandomizer>();
    engine::RegisterComponent<ShaderTestButton>();
    engine::RegisterComponent<Shockwave>();
    engine::RegisterComponent<SocialManager>();
    engine::RegisterComponent<SocialUserAuthSwitch>();
    engine::RegisterComponent<SparkSpawner>();
    engine::RegisterComponent<Spawner>();
    engine::RegisterComponent<SpecialBotanicaSpawner>();
    // SpikeShadow goes above the shorter Spikes: after Spike, the capital S (83) comes before the
    // small s (115). The rule that a shorter name leads holds only when it is the whole beginning
    // of the longer one, and Spikes is not.
    engine::RegisterComponent<SpikeShadow>();
    engine::RegisterComponent<Spikes>();
    engine::RegisterComponent<SplashScreen>();
    // Star is the beginning of StarButton and StartInChunk, so it leads; then B (66) comes before
    // t (116). StatDisplay comes after all three because it already differs at the fourth letter,
    // t after r.
    engine::RegisterComponent<Star>();
    engine::RegisterComponent<StarButton>();
    engine::RegisterComponent<StartInChunk>();
    engine::RegisterComponent<StatDisplay>();
    engine::RegisterComponent<Sticky>();
    engine::RegisterComponent<Sunflower>();
    engine::RegisterComponent<Supersense>();
    engine::RegisterComponent<Teleporter>();
    engine::RegisterComponent<TestTween>();
    engine::RegisterComponent<TestVertexAnim>();
    engine::RegisterComponent<TextureSwapAnimation>();
    engine::RegisterComponent<ThresholdTrigger>();
    engine::RegisterComponent<Tiki>();
    engine::RegisterComponent<TikiLabel>();
    engine::RegisterComponent<TimedMessageSender>();
    engine::RegisterComponent<TitleActivatorCodesManager>();
    engine::RegisterComponent<TitleLetterButton>();
    // ToggleObjectButton and ToggleObjectsButton are two classes with their own headers, one
    // letter apart. Since types are found by class name, dropping or adding that s in a scene
    // names the other type instead of an unknown one. Here B (66) comes before s (115), so the
    // singular stands first.
    engine::RegisterComponent<ToggleObjectButton>();
    engine::RegisterComponent<ToggleObjectsButton>();
    engine::RegisterComponent<TrackPosition>();
    engine::RegisterComponent<TriggerEvent>();
    // TutoToPage is not out of place: after Tuto, its capital T (84) comes before the r (114) of
    // Tutorial.
    engine::RegisterComponent<TutoToPage>();
    engine::RegisterComponent<Tutorial>();
    engine::RegisterComponent<TutorialManager>();
    engine::RegisterComponent<TutorialTrigger>();
    // UIBlink opens the U names because I (73) comes before the s (115) of
    // UserInterfaceController.
    engine::RegisterComponent<UIBlink>();
    engine::RegisterComponent<UserInterfaceController>();
    engine::RegisterComponent<UserInterfaceTree>();
    engine::RegisterComponent<Vahatitipa>();
    engine::RegisterComponent<VersionDifficultyMonitor>();
    engine::RegisterComponent<VideoAdButton>();
    engine::RegisterComponent<WallCrawler>();
    // A different class from VideoAdButton above, with its own header, so both lines are needed.
    // Watc places it before the Water types, whose fourth letter is e.
    engine::RegisterComponent<WatchVideoAdButton>();
    engine::RegisterComponent<WaterBackdrop>();
    engine::RegisterComponent<WaterCurrent>();
    engine::RegisterComponent<WaterMotes>();
    engine::RegisterComponent<WildlifeTestSpawner>();
    engine::RegisterComponent<Worm>();
    // Zoanthid closes the list under this sort. Only a name such as Zone, or one that starts with
    // a small letter, would go below it.
    engine::RegisterComponent<Zoanthid>();
}
