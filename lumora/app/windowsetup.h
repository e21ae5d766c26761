#pragma once

class TForm1;

// The window's set-up when it is first shown, once the settings file has
// been read: the protocol's header, the controls' texts and stored values,
// the enable states and the start page, in this order. Each step asks the
// page that owns its controls where one does.
class WindowSetup {
public:
    explicit WindowSetup(TForm1 &form) : m_form(form) {}

    void run();

private:
    void writeProtocolHeader();
    void resetViews();
    void restoreControls();
    void showIdentity();
    void setEnableStates();
    void choosePages();

    TForm1 &m_form;
};
