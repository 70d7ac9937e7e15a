// Tasks posted from worker threads run on the user-interface thread; a post before start-up is
// refused, a post after shutdown dropped.
#include "classlib/UITask.h"

#include "tests/classlib/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(UITask, APostBeforeStartUpIsRefused)
{
    CUITaskQueue queue;
    bool ran = false;
    EXPECT_FALSE(queue.Post([&] { ran = true; }));
    EXPECT_TRUE(queue.Start());
    testwin::PumpPending();
    EXPECT_FALSE(ran);
}

TEST(UITask, WorkerPostsRunInOrderOnTheStartingThread)
{
    CUITaskQueue queue;
    ASSERT_TRUE(queue.Start());
    EXPECT_FALSE(queue.Start());
    const DWORD uiThread = GetCurrentThreadId();
    std::vector<int> order;
    std::vector<DWORD> threads;
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(queue.Post([&, i] {
                order.push_back(i);
                threads.push_back(GetCurrentThreadId());
            }));
    });
    worker.join();
    ASSERT_TRUE(testwin::PumpUntil([&] { return order.size() == 5; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    for (DWORD thread : threads)
        EXPECT_EQ(thread, uiThread);
}

TEST(UITask, ShutdownDiscardsQueuedTasksAndDropsLaterPosts)
{
    CUITaskQueue queue;
    ASSERT_TRUE(queue.Start());
    auto token = std::make_shared<int>(1);
    bool ran = false;
    ASSERT_TRUE(queue.Post([&ran, token] { ran = true; }));
    EXPECT_EQ(token.use_count(), 2);
    queue.Stop();
    EXPECT_EQ(token.use_count(), 1); // the queued task was freed
    EXPECT_FALSE(queue.Post([&ran] { ran = true; }));
    EXPECT_FALSE(queue.IsRunning());
    EXPECT_FALSE(queue.Start());
    testwin::PumpPending();
    EXPECT_FALSE(ran);
}

TEST(UITask, AThrowingTaskDoesNotStopTheOthers)
{
    CUITaskQueue queue;
    ASSERT_TRUE(queue.Start());
    bool second = false;
    queue.Post([] { throw 7; });
    queue.Post([&] { second = true; });
    EXPECT_TRUE(testwin::PumpUntil([&] { return second; }));
}

} // namespace
