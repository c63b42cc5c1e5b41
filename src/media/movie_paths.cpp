// Data-tree check for the names movies read from their declarations.
#include "media/movie_paths.h"

#include "platform/data_paths.h"

// Splits the normalised name at each '/' and compares whole parts, so "a/../b" fails on its second
// part while "a..b/c" passes. The last part ends at the string's end, which puts start past size
// and stops the loop.
bool IsMovieDataPath(const std::string& name) {
    std::string normalized = platform::NormalizeSeparators(name);
    if (normalized.empty() || normalized[0] == '/')
        return false;
    size_t start = 0;
    while (start <= normalized.size()) {
        size_t end = normalized.find('/', start);
        if (end == std::string::npos)
            end = normalized.size();
        if (end - start == 2 && normalized.compare(start, 2, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}
