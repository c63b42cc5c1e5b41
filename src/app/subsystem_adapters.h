// The adapters through which the shell and the lower layers reach the GUI manager, the profiles and the
// particle manager; InstallSubsystemAdapters puts every one in place at start-up.
#pragma once

void InstallSubsystemAdapters();
