#pragma once

class TForm1;

// The day view page.
class DayPage {
public:
    explicit DayPage(TForm1 &form) : m_form(form) {}

    void refresh();
    void clear();

private:
    TForm1 &m_form;
};
