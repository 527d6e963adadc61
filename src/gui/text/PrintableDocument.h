// A writer's HTML as Qt's rich text for printing and PDF.
#pragma once

#include <QtGlobal>

#include <memory>
#include <string>

class QPaintDevice;
class QTextDocument;

// QTextDocument::print's page: 2 cm margins in units of 96 dpi, which the
// layout scales to the printer's resolution.
constexpr qreal kPrintSourceDpi = 96;
constexpr qreal kPrintPageMargin = 2 / 2.54 * kPrintSourceDpi;

// Qt's rich text draws no SVG: each drawing becomes an image rendered from
// it, so that printing and PDF keep the map. device: the printer it is to be
// laid out for, when known.
std::unique_ptr<QTextDocument> PrintableDocument(const std::string& html, QPaintDevice* device = nullptr);
