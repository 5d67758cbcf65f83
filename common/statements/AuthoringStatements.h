#pragma once

// The statements of the authoring forms, the bank input and the picture library. Each text is written once:
// the registry and the use cases refer to it by name.

namespace xumexam::statements {

// BankInput
inline constexpr char NaExamOfPaper[] =
    "Select * from NaExam where (Dept = :Q1) and (year = :Q2) and (course = :Q3)  and (type = :Q4)";
inline constexpr char NaExamOfPaperChapter[] = "Select * from NaExam where (Dept = :Q1) and (year = :Q2) and "
                                               "(course = :Q3)  and (type = :Q4) and (chapter = :Q5)";
inline constexpr char NaCourseOfDept[] = "Select * from NaCourse where  dept = :Q1";

// BankSearch
inline constexpr char ExamitemById[] = "Select * from Examitem where id = :Q1";
inline constexpr char ExamitemOfCategoryAndCreator[] =
    "Select Top 150 * from Examitem where (Category Like :Q1 escape '!') and (Creatorid = :Q2)";
inline constexpr char ExamimageByIdOfExam[] = "Select * from Examimage where (id = :Q1) and (Examid = :Q2)";

// ChoiceImport
inline constexpr char TempExamOfExam[] = "Select * from tempExam where examid = :Q1";

// ChoiceItems
inline constexpr char TempExamOfExamAndCreator[] =
    "Select * from TempExam where (examid = :Q1) and (Creatorid = :Q2)";
inline constexpr char ExamitemOfExamAndCreator[] =
    "Select * from Examitem where (Examid = :Q1) and (Creatorid = :Q2)";
inline constexpr char XumexamidOfExamAndCreator[] =
    "Select * from xumexamid where (Examid =:Q1)  and (CreatorId = :Q2)";
inline constexpr char TempExamDeleteOne[] = "Delete from TempExam where (id = :Q1) and (creatorid =:Q2)";
inline constexpr char TempExamDeleteOfExam[] =
    "Delete from TempExam where (examid = :Q1) and (creatorid = :Q2)";
inline constexpr char TempExamOfExamAndCreatorByQuestion[] =
    "Select * from TempExam where (examid = :Q1) and (Creatorid = :Q2) order by Question";

// EssayItems
inline constexpr char ExamAnsOfExam[] = "Select * from ExamAns where Examid = :Q1";
inline constexpr char ExamAnsOfEditedExamByIdseq[] =
    "Select * from ExamAns Where Examid = :Q1 order by idseq";

// ExamDefinition
inline constexpr char ExamFillOfExamByIdseq[] = "Select * from ExamFill where (examid = :Q1) order by idseq";
inline constexpr char ExamAnsOfExamByIdseq[] = "Select * from ExamAns Where (Examid = :Q1) order by idseq";
inline constexpr char XumexamidOfCreatorByExamidDesc[] =
    "Select * from xumexamid where (Creatorid =:Q1) order by examid Desc";
inline constexpr char ExamcourseOfUserAndTerm[] =
    "Select * from Examcourse where (userid = :Q1) and (syear = :Q2) and (sem = :Q3)";
inline constexpr char XumexamidOfExamToEdit[] = "Select * from xumexamid where (examid = :Q1)";
inline constexpr char XumexamidOfTeacherAndCreator[] =
    "Select * from xumexamid where (Teacherid = :Q1) and (Creatorid = :Q2)";
inline constexpr char ExamScoreOfExamByUserid[] =
    "Select * from ExamScore where Examid = :Q1 order by Userid";

// ExamImageLibrary
inline constexpr char ExamimageOfCreator[] = "Select TOP 5 * from Examimage where (Creatorid = :Q1)";

// FillItems
inline constexpr char ExamFillOfExam[] = "Select * from ExamFill where Examid = :Q1";
inline constexpr char ExamFillitemOfExam[] = "Select * from ExamFillitem Where examid = :Q1";
inline constexpr char ExamFillOfExamByIdseqAsc[] =
    "Select * from ExamFill where (Examid = :Q1) order by idseq Asc";
inline constexpr char ExamFillitemOfEditedExam[] = "Select * from ExamFillitem Where (Examid = :Q1)";

// PicturePreview
inline constexpr char ExamimageById[] = "Select * from Examimage where id = :Q1";

// PictureUpload
inline constexpr char ExamitemOtherUsingImage[] =
    "Select * from Examitem where (isimage = :Q1) and (id <> :Q2)";
inline constexpr char TempExamUsingImage[] = "Select * from TempExam where isimage = :Q1";
inline constexpr char NaExamUsingImage[] = "Select * from NaExam where isimage = :Q1";
inline constexpr char ExamitemUsingImage[] = "Select * from Examitem where isimage = :Q1";
inline constexpr char NaExamOtherUsingImage[] = "Select * from NaExam where (isimage = :Q1) and (id <> :Q2)";
inline constexpr char ExamImageOfExamAndCode[] =
    "Select * from ExamImage where (Examid = :Q1) and (ImageCode = :Q2)";

// StoredChoice
inline constexpr char ExamitemOfExam[] = "Select * from Examitem where Examid = :Q1";
inline constexpr char ExamOrderSequenceFirstOfExam[] =
    "Select top 1 * from ExamOrderSequence where Examid = :Q1";

} // namespace xumexam::statements
