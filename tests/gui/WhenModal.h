// Test support: act on a modal window from inside its own event loop.
#pragma once

#include <functional>

class QWidget;

// Runs action on the next modal window once it is up.
void WhenModal(std::function<void(QWidget*)> action);
