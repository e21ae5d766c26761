#include "evaluationpage.h"

#include "mainwindow.h"

void EvaluationPage::EvaluateAndPublish(bool publish)
{
    Q_UNUSED(publish);
}
