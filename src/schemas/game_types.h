// The game types by number: the "game_type" of a game record names the class the game factory makes. Each
// constant is named after that class; kNoGame is the record that starts no game.
#pragma once

namespace game_type {

constexpr int kFindObject = 0;
constexpr int kNoGame = 1;
constexpr int kFindSilhouette = 2;
constexpr int kCoincidenceObjects = 3;
constexpr int kFindDistinction = 4;
constexpr int kPuzzleGame = 5;
constexpr int kFindObjectLantern = 6;
constexpr int kFindPairObject = 7;
constexpr int kLupaFinding = 8;
constexpr int kGlassFinding = 9;
constexpr int kTag = 10;
constexpr int kFindWords = 11;
constexpr int kReadWords = 12;
constexpr int kClassicPuzzle = 13;
constexpr int kMatch3 = 14;
constexpr int kFindPairMiniGame = 15;
constexpr int kMemoryGame = 16;
constexpr int kOpenSafeGame = 17;
constexpr int kObjectActionGame = 18;
constexpr int kStrangePuzzleGame = 19;
constexpr int kCollectRightGame = 20;
constexpr int kPressButtonsGame = 21;
constexpr int kAddsCorrect = 22;
constexpr int kMagicCircles = 23;
constexpr int kSwapCounters = 24;
constexpr int kAllToInventoryGame = 25;
constexpr int kOpenDoorGame = 26;
constexpr int kOpenLockGame = 27;
constexpr int kHeightControlGame = 28;
constexpr int kNotePadGame = 29;
constexpr int kSuperMagicCircles = 30;
constexpr int kEnergyChain = 31;
constexpr int kStoneLines = 32;
constexpr int kLocker = 33;
constexpr int kMaze = 34;
constexpr int kDoorGarden = 35;
constexpr int kClock = 36;
constexpr int kTable = 37;
constexpr int kBasRelief = 38;
constexpr int kLockGate = 39;
constexpr int kBarnGate = 40;
constexpr int kGears = 41;
constexpr int kDoorAdel = 42;
constexpr int kRevertXO = 43;
constexpr int kPaletteFlower = 44;
constexpr int kKeys = 45;
constexpr int kFlower = 46;
constexpr int kSphere = 47;
constexpr int kLift = 48;
constexpr int kShield = 49;
constexpr int kDoorPolice = 50;
constexpr int kMatch3Mini = 51;
constexpr int kGameBoxRotate = 52;
constexpr int kMotionElement = 53;
constexpr int kGameCard = 54;
constexpr int kGamePuzzle = 55;
constexpr int kLinkPointGame = 56;
constexpr int kGameNewTag = 57;
constexpr int kGameEyes = 58;
constexpr int kGameSwapObject = 59;
constexpr int kGameRotateDisc = 60;
constexpr int kGameGatherColumn = 61;
constexpr int kGameLevers = 62;
constexpr int kGameRotationAround = 63;
constexpr int kHelperPuzzle = 64;
constexpr int kGameMatch3FromHidden = 65;
constexpr int kCollectorPuzzle = 66;
constexpr int kGamePaint = 67;
constexpr int kGameInsertShapeInPoint = 68;
constexpr int kDoll = 69;
constexpr int kGameCombinationLock = 70;
constexpr int kGamePutInPlace = 71;

// The highest number above; a new type goes after it and moves this with it.
constexpr int kLastGameType = kGamePutInPlace;

} // namespace game_type
