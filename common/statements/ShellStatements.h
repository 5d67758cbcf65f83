#pragma once

// The statements of the login, the password reset, the menu and the password change. Each text is written
// once: the registry and the use cases refer to it by name.

namespace xumexam::statements {

// Login
inline constexpr char ExamDeptOtherThan[] = "Select * from ExamDept where id <> :Q1";
inline constexpr char ExamUserByIdAndPassword[] =
    "Select * from ExamUser Where Userid = :Q1 and UserPwd = :Q2";
inline constexpr char ExamTrackNewRowOfUser[] = "Select top 0 * from examtrack where userid = :Q1";

// MenuSession
inline constexpr char ExamTrackNewRow[] = "Select top 0 * from examtrack";

// PasswordChange
inline constexpr char ExamUserForOffice[] = "Select * from ExamUser where (Userid = :Q1)";
inline constexpr char ExamUserByIdAndOldPassword[] =
    "Select * from ExamUser where (Userid = :Q1) and (UserPwd = :Q2)";

// PasswordReset
inline constexpr char ExamUserByIdAndSid[] = "Select * from ExamUser where (Userid = :Q1) and (sid = :Q2)";

} // namespace xumexam::statements
