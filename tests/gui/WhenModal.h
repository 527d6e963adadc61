// Test support: act on a modal window from inside its own event loop.
#pragma once

#include <functional>

class QWidget;

// Runs action on the next modal window once it is up.
void WhenModal(std::function<void(QWidget*)> action);
// Drops every action still waiting: its modal window never came, and what
// it refers to goes with the test that armed it.
void CancelWhenModal();
