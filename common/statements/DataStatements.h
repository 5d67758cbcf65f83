#pragma once

// The statements of the data module and the remote connection. Each text is written once:
// the registry and the use cases refer to it by name.

namespace xumexam::statements {

// The server's clock, also asked by the connection to see that the server answers.
inline constexpr char GetServerTimeMethod[] = "TServerMethods1.GetServerTime";

// ClientModuleUnit1
inline constexpr char ExamitemOfDeletedExam[] = "Select * from Examitem where (Examid = :Q1)";

} // namespace xumexam::statements
