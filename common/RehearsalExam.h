#pragma once

// The rehearsal exam students may take at any time to try the exam session; it is not timed from
// a scheduled start and leaves no entry record.
namespace RehearsalExam {

constexpr int Examid = 2189;

} // namespace RehearsalExam
