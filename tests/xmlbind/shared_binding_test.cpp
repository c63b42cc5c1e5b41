// Shared record bindings: the member list is filled once, also when several threads ask at the same time.
#include "probe_records.h"
#include "xml_test_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(SharedBindingTest, ThreadsAskingAtOnceShareOneCompleteMemberList) {
    constexpr int kThreads = 8;
    std::atomic<int> waiting{kThreads};
    std::vector<const TiXmlBinding<TRaceProbe>*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Every thread starts asking at the same moment.
            --waiting;
            while (waiting > 0) {
            }
            seen[t] = BindingOf<TRaceProbe>();
        });
    for (std::thread& t : threads)
        t.join();
    for (int t = 1; t < kThreads; ++t)
        EXPECT_EQ(seen[t], seen[0]);
    const auto* binding = static_cast<const MemberTiXmlBinding<TRaceProbe>*>(seen[0]);
    ASSERT_EQ(binding->MemberCount(), 6u);
    const char* names[] = {"a", "b", "c", "d", "e", "f"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_STREQ(binding->Member(i).Tag(0), names[i]);

    xmltest::Doc doc("<r><a>1</a><b>2</b><c>3</c><d>4</d><e>5</e><f>6</f></r>");
    TRaceProbe record;
    ASSERT_TRUE(ReadXmlStruct(doc.Root(), record));
    EXPECT_EQ(record.f, 6);
}

} // namespace
