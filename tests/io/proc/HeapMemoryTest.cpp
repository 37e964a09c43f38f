#include "io/proc/HeapMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include <unistd.h>

namespace {

using namespace brenlux;

long residentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST(HeapMemory, FreedPagesGoBackToTheSystemWhenReleased)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator serves malloc here, and the C library's trim has "
                    "no heap of its own to give back";
#endif
    // 32 MiB of small blocks, all freed but the last, which keeps the heap's top in use: free
    // alone gives none of it back.
    constexpr int kBlocks = 32 * 1024 * 1024 / 256;
    std::vector<char*> blocks;
    blocks.reserve(kBlocks);
    const long before = residentKilobytes();
    for (int i = 0; i < kBlocks; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(240)));
        blocks.back()[0] = 1;
    }
    for (int i = 0; i + 1 < kBlocks; ++i) {
        std::free(blocks[static_cast<std::size_t>(i)]);
    }
    const long freed = residentKilobytes();
    ASSERT_GT(freed - before, 24 * 1024) << "the freed blocks are still resident";

    EXPECT_TRUE(HeapMemory::releaseFreePages());
    EXPECT_LT(residentKilobytes(), freed - 24 * 1024);
    std::free(blocks.back());
}

} // namespace
