#pragma once

// The statements the practice's use cases issue, each named once (the draws from the bank are
// put together by PracticeSelection).
namespace xumexam::statements {

inline constexpr char PracticeScoresOfUser[] = "Select * from ExamScore where UserId = :Q1";

} // namespace xumexam::statements
