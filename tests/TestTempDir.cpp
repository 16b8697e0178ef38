// Points GoogleTest's TempDir() at this build tree's own folder (unless the
// caller chose one), so suites of different build trees run side by side
// without touching each other's files.
#include <cstdlib>

namespace {
[[maybe_unused]] const bool kTempDirSet = [] {
    ::setenv("TEST_TMPDIR", BREAKIN_TEST_TMPDIR, /*overwrite=*/0);
    return true;
}();
}  // namespace
