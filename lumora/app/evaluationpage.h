#pragma once

class TForm1;

// The evaluation after reading: day index, selectors, views and publishing.
class EvaluationPage {
public:
    explicit EvaluationPage(TForm1 &form) : m_form(form) {}

    void EvaluateAndPublish(bool publish);

private:
    TForm1 &m_form;
};
