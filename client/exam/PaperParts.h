#pragma once

class TCM1;

namespace xumexam {
class ClientDataSet;
}

// Which parts a paper has: multiple-choice items, a fill-in passage, essay questions.
struct PaperParts
{
    bool choice = false;
    bool fill = false;
    bool essay = false;

    // The chosen exam's flags as the session holds them.
    static PaperParts ofSession(const TCM1 &module);
    // The flags of the current exam row (ChoiceQuiz, FillQuiz, AnsQuiz); none when it is closed.
    static PaperParts ofExamRow(const xumexam::ClientDataSet &exams);
};
