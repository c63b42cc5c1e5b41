// The services the game flow gives the lower layers: the profiles' view of the play (so a game's state is
// saved), the world objects' view of the running game, the media's game services, the sprite effects'
// toolbar and inventory, and the effects' view of the screen. Also the per-frame hand-over of the shell's
// view transform to the world objects' view.
#pragma once

class IProfileGameFlow;
class IWorldGame;
class IGameServices;
class ISpriteEffectServices;
class IEffectView;

// The shell's instances (installed by InstallGameFlowAdapters).
IProfileGameFlow& ShellProfileGameFlow();
IWorldGame& ShellWorldGame();
IGameServices& ShellGameServices();
ISpriteEffectServices& ShellSpriteEffectServices();
IEffectView& ShellEffectView();

// Installs every adapter above into its layer.
void InstallGameFlowAdapters();
// Takes them out again (shutdown: nothing below may call up into a game that is gone).
void RemoveGameFlowAdapters();
