#include "platform/runtime/running_mark.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <sddl.h>

using namespace Qt::StringLiterals;

namespace {

// Whoever creates the mutex first decides who may open it. Everyone may wait on it (all that a
// later copy and the installer ask for), so a copy in another user's session keeps the mark
// alive when the first user's copy ends; the system and administrators have full access.
constexpr wchar_t kSecurity[] = L"D:(A;;0x001F0001;;;SY)(A;;0x001F0001;;;BA)(A;;0x00100000;;;WD)";

} // namespace

// The build gives the name, which the installer is made with as well.
RunningMark::RunningMark()
    : RunningMark(QStringLiteral(ZELVORIN_RUNNING_MARK))
{}

RunningMark::RunningMark(const QString& name)
{
    // Should the text not convert, the descriptor stays null: the system's default, which lets
    // this user's copies alone share the mark.
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ConvertStringSecurityDescriptorToSecurityDescriptorW(kSecurity, SDDL_REVISION_1, &descriptor, nullptr);
    SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
    const QString globalName = u"Global\\"_s + name;
    // A mutex that exists already (another copy runs) is opened: creation succeeds either way.
    handle_ =
        CreateMutexExW(&attributes, reinterpret_cast<const wchar_t*>(globalName.utf16()), 0, SYNCHRONIZE);
    LocalFree(descriptor);
}

RunningMark::~RunningMark()
{
    if (handle_)
        CloseHandle(handle_);
}
