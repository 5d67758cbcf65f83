#pragma once

namespace xumexam {

struct Admission;
struct ApplyReply;
struct ApplyRequest;
struct CallOrigin;

// The committed change packets the exam office asks about afterwards, each as its event line:
// an exam entry (ExamLog inserted), an entry record cleared (ExamLog deleted by the exam office),
// a re-entry or an extension (ExamDelay written) and the parts of a hand-in (a candidate's own ExamCheck,
// ExamFillAnswer, ExamAnsScore and ExamScore rows). Every other packet writes nothing, and a change
// the server refused within a committed packet is left out.
void logCommittedChanges(const CallOrigin &caller, const Admission &admission, const ApplyRequest &request,
                         const ApplyReply &reply);

} // namespace xumexam
