// The first terms of a form, for the screen: a 26-variable form can run to
// gigabytes, so only its beginning is ever written.
#pragma once

#include "analysis/FormWriter.h"

#include <QString>

#include <cstddef>
#include <functional>

class TByteSink;

struct TFormPreview {
    QString Text;  // overlined plain text, or rich text when asked for
    std::size_t Terms = 0;  // shown in Text
};

// writeUnicode streams the whole form in the Unicode notation; it is stopped
// once maxTerms terms are in hand.
TFormPreview PreviewForm(TFormKind kind, const std::function<void(TByteSink&)>& writeUnicode,
                         std::size_t maxTerms = 1000, bool richText = false);
