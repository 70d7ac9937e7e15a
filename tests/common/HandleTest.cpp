// Handle owners close what they own exactly once and hand ownership over on move and Detach.
#include "common/Handle.h"
#include "common/Thread.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

bool IsOpen(HANDLE handle)
{
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}

static_assert(!std::is_copy_constructible_v<nsWin::CHandle> && !std::is_copy_assignable_v<nsWin::CHandle>);
static_assert(!std::is_copy_constructible_v<nsWin::CLibrary>);
static_assert(!std::is_copy_constructible_v<nsWin::CFindHandle>);
static_assert(!std::is_copy_constructible_v<nsWin::CCriticalSection>);

TEST(Handle, ClosesAtScopeEnd)
{
    HANDLE raw = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    {
        nsWin::CHandle owner(raw);
        EXPECT_TRUE(owner.IsValid());
        EXPECT_TRUE(IsOpen(raw));
    }
    EXPECT_FALSE(IsOpen(raw));
}

TEST(Handle, MoveAndDetachTransferOwnership)
{
    nsWin::CHandle first(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HANDLE raw = first.Get();
    nsWin::CHandle second(std::move(first));
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(second.Get(), raw);
    HANDLE detached = second.Detach();
    EXPECT_FALSE(second.IsValid());
    EXPECT_TRUE(IsOpen(detached));
    CloseHandle(detached);
}

TEST(Handle, InvalidValueIsEmptyAndCloseClears)
{
    nsWin::CHandle owner(INVALID_HANDLE_VALUE);
    EXPECT_FALSE(owner.IsValid());
    owner.Attach(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HANDLE raw = owner.Get();
    EXPECT_TRUE(owner.Close());
    EXPECT_FALSE(owner.IsValid());
    EXPECT_FALSE(IsOpen(raw));
    EXPECT_TRUE(owner.Close()); // closing an empty owner is harmless
}

TEST(Library, LoadsResolvesAndFrees)
{
    nsWin::CLibrary library;
    ASSERT_TRUE(library.Load(L"kernel32.dll"));
    using GetTickCountFunction = DWORD(WINAPI*)();
    EXPECT_NE(library.Proc<GetTickCountFunction>("GetTickCount"), nullptr);
    EXPECT_EQ(library.Proc<GetTickCountFunction>("NoSuchExport"), nullptr);
    EXPECT_FALSE(nsWin::CLibrary().Load(L"no-such-library-here.dll"));
}

DWORD WINAPI EndAtOnce(void*)
{
    return 7;
}

TEST(Thread, HandleIsStoredBeforeTheThreadRuns)
{
    // A thread that ends at once must still be waitable through the stored handle.
    nsWin::CHandle thread;
    DWORD id = 0;
    ASSERT_TRUE(nsWin::StartThread(EndAtOnce, nullptr, thread, &id));
    EXPECT_NE(id, 0u);
    ASSERT_EQ(WaitForSingleObject(thread.Get(), 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread.Get(), &code);
    EXPECT_EQ(code, 7u);
    EXPECT_TRUE(nsWin::HasThreadEnded(thread));
    EXPECT_TRUE(nsWin::HasThreadEnded(nsWin::CHandle()));
}

} // namespace
