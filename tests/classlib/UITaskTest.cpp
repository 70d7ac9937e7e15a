// Tasks posted from worker threads run on the user-interface thread; a post before start-up is
// refused, a post after shutdown dropped.
#include "classlib/UITask.h"

#include "tests/classlib/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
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

// The tasks waiting when the queue's message comes run at that message; one they post runs at a
// later message, after what the thread was given meanwhile, so a chain of steps never holds the
// thread as one.
TEST(UITask, ATaskPostedByATaskRunsAtALaterMessage)
{
    CUITaskQueue queue;
    ASSERT_TRUE(queue.Start());
    std::vector<std::string> order;
    queue.Post([&] {
        order.push_back("first");
        queue.Post([&] { order.push_back("posted by the first"); });
    });
    queue.Post([&] { order.push_back("second"); });
    // Taken one message at a time: the message that runs tasks first runs the two waiting ones only.
    MSG msg{};
    std::vector<size_t> ranAfterEach;
    for (int wait = 0; wait < 100 && order.size() < 3; ++wait) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        while (order.size() < 3 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            const size_t before = order.size();
            DispatchMessageW(&msg);
            if (order.size() != before)
                ranAfterEach.push_back(order.size());
        }
    }
    EXPECT_EQ((std::vector<std::string>{"first", "second", "posted by the first"}), order);
    EXPECT_EQ((std::vector<size_t>{2, 3}), ranAfterEach) << "the posted task ran at a message of its own";
}

} // namespace
