/*
 * Builds the practice's answer sheet from practiceLayout() and defines its shared pointer.
 */
#include "UniNaAnsStatus.h"

TFNaAnswer *FNaAnswer = nullptr;

TFNaAnswer::TFNaAnswer(QWidget *parent) : TFAnswer(AnswerSheet::practiceLayout(), parent) {}
