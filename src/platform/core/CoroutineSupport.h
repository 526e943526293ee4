#pragma once
// The coroutine types under their standard names on every compiler we build with: g++ and newer
// libc++ have <coroutine>; the libc++ of the web toolchain still has them only under
// std::experimental, where its clang also looks for the coroutine traits.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
