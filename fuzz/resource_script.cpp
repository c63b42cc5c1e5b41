// Resource scripts (".res"): the tokenizer and every block reader, with includes, as the resource manager
// reads its main script. The input is served as "main.res"; an include of any other name is not found.
// Property beyond no crash and no leak: none (the manager frees what it read when it goes).
#include "engine/qel_resource_manager.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    fuzz::MemoryFiles()["main.res"] = std::string(reinterpret_cast<const char*>(data), size);
    { qelResourceManager manager("main.res"); }
    fuzz::MemoryFiles().clear();
    return 0;
}
