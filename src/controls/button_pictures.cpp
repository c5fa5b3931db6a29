#include "controls/button_pictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <initializer_list>

// Every picture is drawn on a small design grid (mostly 24x24 units) and the
// grid is scaled uniformly into the requested size, so one routine serves the
// 20 px toolbar and the 40 px transport buttons alike. Shapes are flat and
// strokes stay near two units wide: below about 1.2 px they vanish on the
// smallest buttons.

namespace {

const QColor& Ink() {
  static const QColor c(0x1d, 0x35, 0x57);
  return c;
}
const QColor& Teal() {
  static const QColor c(0x1c, 0x9a, 0x8c);
  return c;
}
const QColor& Pale() {
  static const QColor c(0xee, 0xf6, 0xf5);
  return c;
}
const QColor& Muted() {
  static const QColor c(0x7d, 0x8d, 0xa1);
  return c;
}

using Draw = void (*)(QPainter&);

struct Entry {
  Draw draw = nullptr;
  QSizeF grid;
};

const QSizeF kSquare(24, 24);
const QSizeF kStep(22, 14);
const QSizeF kVolume(12, 16);
const QSizeF kWide(101, 25);

// ---- shape helpers ---------------------------------------------------------

QPen Stroke(const QColor& color, qreal width) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void StrokePath(QPainter& p, const QPainterPath& path, const QColor& color, qreal width) {
  p.strokePath(path, Stroke(color, width));
}

void Line(QPainter& p, QPointF a, QPointF b, const QColor& color, qreal width) {
  p.setPen(Stroke(color, width));
  p.drawLine(a, b);
}

void Polyline(QPainter& p, std::initializer_list<QPointF> points, const QColor& color, qreal width) {
  p.setPen(Stroke(color, width));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF(QList<QPointF>(points)));
}

// A thin stroke in the fill colour rounds the corners a little, which reads
// better than needle-sharp tips at 20 px.
void FillPolygon(QPainter& p, const QPolygonF& poly, const QColor& color) {
  p.setPen(QPen(color, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(color);
  p.drawPolygon(poly);
}

void FillRound(QPainter& p, const QRectF& r, qreal radius, const QColor& color) {
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawRoundedRect(r, radius, radius);
}

void Disc(QPainter& p, QPointF centre, qreal radius, const QColor& color) {
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawEllipse(centre, radius, radius);
}

void Ring(QPainter& p, QPointF centre, qreal radius, const QColor& color, qreal width) {
  p.setPen(Stroke(color, width));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, radius, radius);
}

enum class Dir { Left, Right, Up, Down };

void Triangle(QPainter& p, const QRectF& r, Dir dir, const QColor& color) {
  QPolygonF t;
  switch (dir) {
    case Dir::Right: t << r.topLeft() << QPointF(r.right(), r.center().y()) << r.bottomLeft(); break;
    case Dir::Left: t << r.topRight() << QPointF(r.left(), r.center().y()) << r.bottomRight(); break;
    case Dir::Up: t << r.bottomLeft() << QPointF(r.center().x(), r.top()) << r.bottomRight(); break;
    case Dir::Down: t << r.topLeft() << QPointF(r.center().x(), r.bottom()) << r.topRight(); break;
  }
  FillPolygon(p, t, color);
}

void Chevron(QPainter& p, QPointF tip, qreal halfWidth, qreal height, bool up, const QColor& color,
             qreal width) {
  const qreal dy = up ? height : -height;
  Polyline(p, {QPointF(tip.x() - halfWidth, tip.y() + dy), tip, QPointF(tip.x() + halfWidth, tip.y() + dy)},
           color, width);
}

// A straight arrow: shaft stroked, head filled so it stays solid when small.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color, qreal width, qreal head) {
  const QLineF shaft(from, to);
  const QPointF unit = (to - from) / shaft.length();
  const QPointF normal(-unit.y(), unit.x());
  const QPointF base = to - unit * head;
  Line(p, from, base + unit * 0.3, color, width);
  FillPolygon(p, QPolygonF({to, base + normal * head * 0.75, base - normal * head * 0.75}), color);
}

// An arc with a head at its end; angles in degrees, counter-clockwise as Qt
// measures them, so a negative span runs clockwise.
void CircularArrow(QPainter& p, QPointF centre, qreal radius, qreal startDeg, qreal spanDeg,
                   const QColor& color, qreal width, qreal head) {
  const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  QPainterPath arc;
  arc.arcMoveTo(box, startDeg);
  arc.arcTo(box, startDeg, spanDeg);
  StrokePath(p, arc, color, width);

  const qreal end = qDegreesToRadians(startDeg + spanDeg);
  const QPointF radial(std::cos(end), -std::sin(end));
  const qreal sense = spanDeg >= 0 ? 1.0 : -1.0;
  const QPointF tangent(-std::sin(end) * sense, -std::cos(end) * sense);
  const QPointF tip = centre + radial * radius;
  FillPolygon(p,
              QPolygonF({tip + tangent * head, tip + radial * head * 0.9, tip - radial * head * 0.9}),
              color);
}

// Clears the area around an overlay so it stays legible where it overlaps
// the picture beneath, whatever the button background is.
void Knockout(QPainter& p, const QPainterPath& shape, qreal margin) {
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.strokePath(shape, Stroke(Qt::black, 2 * margin));
  p.fillPath(shape, Qt::black);
  p.restore();
}

void KnockoutRect(QPainter& p, const QRectF& r, qreal margin) {
  QPainterPath path;
  path.addRoundedRect(r, 1.5, 1.5);
  Knockout(p, path, margin);
}

void Folder(QPainter& p, const QRectF& r) {
  const qreal tabW = r.width() * 0.42;
  FillRound(p, QRectF(r.left(), r.top(), tabW, 4), 1.2, Ink());
  FillRound(p, QRectF(r.left(), r.top() + 2, r.width(), r.height() - 2), 1.5, Ink());
  FillRound(p, QRectF(r.left(), r.top() + 5.5, r.width(), r.height() - 5.5), 1.5, Teal());
}

void Camera(QPainter& p, const QRectF& r) {
  const qreal bodyTop = r.top() + r.height() * 0.2;
  FillRound(p, QRectF(r.left() + r.width() * 0.3, r.top(), r.width() * 0.4, r.height() * 0.3), 1.0, Ink());
  FillRound(p, QRectF(r.left(), bodyTop, r.width(), r.bottom() - bodyTop), r.width() * 0.12, Ink());
  const QPointF lens(r.center().x(), bodyTop + (r.bottom() - bodyTop) * 0.52);
  const qreal lensR = std::min(r.width(), r.bottom() - bodyTop) * 0.34;
  Disc(p, lens, lensR, Pale());
  Disc(p, lens, lensR * 0.58, Teal());
}

void Speaker(QPainter& p, const QRectF& r) {
  const qreal boxW = r.width() * 0.36;
  const qreal cy = r.center().y();
  FillPolygon(p,
              QPolygonF({QPointF(r.left(), cy - r.height() * 0.2), QPointF(r.left() + boxW, cy - r.height() * 0.2),
                         QPointF(r.right(), r.top()), QPointF(r.right(), r.bottom()),
                         QPointF(r.left() + boxW, cy + r.height() * 0.2), QPointF(r.left(), cy + r.height() * 0.2)}),
              Ink());
}

void Globe(QPainter& p, QPointF c, qreal r) {
  Disc(p, c, r, Teal());
  const qreal thin = r * 0.14;
  p.setPen(Stroke(Pale(), thin));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r * 0.42, r);
  p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
  const qreal lat = r * 0.52;
  const qreal half = std::sqrt(r * r - lat * lat);
  p.drawLine(QPointF(c.x() - half, c.y() - lat), QPointF(c.x() + half, c.y() - lat));
  p.drawLine(QPointF(c.x() - half, c.y() + lat), QPointF(c.x() + half, c.y() + lat));
  Ring(p, c, r, Ink(), r * 0.17);
}

void Brackets(QPainter& p) {
  Polyline(p, {QPointF(6, 5), QPointF(3, 5), QPointF(3, 19), QPointF(6, 19)}, Ink(), 2.2);
  Polyline(p, {QPointF(18, 5), QPointF(21, 5), QPointF(21, 19), QPointF(18, 19)}, Ink(), 2.2);
}

void PlusSign(QPainter& p, QPointF c, qreal half, const QColor& color, qreal width) {
  Line(p, QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()), color, width);
  Line(p, QPointF(c.x(), c.y() - half), QPointF(c.x(), c.y() + half), color, width);
}

void MinusSign(QPainter& p, QPointF c, qreal half, const QColor& color, qreal width) {
  Line(p, QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()), color, width);
}

void Cross(QPainter& p, QPointF c, qreal half, const QColor& color, qreal width) {
  Line(p, c + QPointF(-half, -half), c + QPointF(half, half), color, width);
  Line(p, c + QPointF(-half, half), c + QPointF(half, -half), color, width);
}

void Flag(QPainter& p) {
  Line(p, QPointF(5, 3), QPointF(5, 21), Ink(), 2.2);
  FillPolygon(p, QPolygonF({QPointF(5.5, 3.5), QPointF(18, 3.5), QPointF(15, 7.5), QPointF(18, 11.5), QPointF(5.5, 11.5)}),
              Teal());
}

void BadgeArea(QPainter& p, QPointF c, qreal half) {
  KnockoutRect(p, QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half), 1.5);
}

// ---- the pictures ----------------------------------------------------------

void DrawPlay(QPainter& p) { Triangle(p, QRectF(7.5, 4, 12, 16), Dir::Right, Ink()); }

void DrawPause(QPainter& p) {
  FillRound(p, QRectF(6, 5, 4.5, 14), 1, Ink());
  FillRound(p, QRectF(13.5, 5, 4.5, 14), 1, Ink());
}

void DrawStop(QPainter& p) { FillRound(p, QRectF(5.5, 5.5, 13, 13), 1.5, Ink()); }

void DrawRewind(QPainter& p) {
  Triangle(p, QRectF(2.5, 6, 9.5, 12), Dir::Left, Ink());
  Triangle(p, QRectF(12, 6, 9.5, 12), Dir::Left, Ink());
}

void DrawFForward(QPainter& p) {
  Triangle(p, QRectF(2.5, 6, 9.5, 12), Dir::Right, Ink());
  Triangle(p, QRectF(12, 6, 9.5, 12), Dir::Right, Ink());
}

void DrawLoopWinBack(QPainter& p) {
  Brackets(p);
  Arrow(p, QPointF(17, 12), QPointF(7, 12), Teal(), 2.4, 4.5);
}

void DrawLoopWinForward(QPainter& p) {
  Brackets(p);
  Arrow(p, QPointF(7, 12), QPointF(17, 12), Teal(), 2.4, 4.5);
}

void DrawPlayLoop(QPainter& p) {
  CircularArrow(p, QPointF(12, 12), 8.5, 80, -290, Teal(), 2.2, 3.5);
  Triangle(p, QRectF(9.8, 8, 6.5, 8), Dir::Right, Ink());
}

void DrawOpen(QPainter& p) { Folder(p, QRectF(2.5, 4.5, 19, 15)); }

void DrawLoadExcerpt(QPainter& p) {
  Folder(p, QRectF(1.5, 6, 16, 14));
  QPainterPath note;
  note.addEllipse(QPointF(17.6, 18), 3.0, 2.4);
  note.addRect(QRectF(18.8, 3, 1.9, 15));
  note.addPolygon(QPolygonF({QPointF(18.8, 3), QPointF(23, 5.5), QPointF(23, 8.5), QPointF(18.8, 6.5)}));
  Knockout(p, note, 1.3);
  p.fillPath(note, Ink());
}

void DrawSaveExcerpt(QPainter& p) {
  QPainterPath body;
  body.moveTo(5, 3.5);
  body.lineTo(16.5, 3.5);
  body.lineTo(20.5, 7.5);
  body.lineTo(20.5, 19);
  body.quadTo(20.5, 20.5, 19, 20.5);
  body.lineTo(5, 20.5);
  body.quadTo(3.5, 20.5, 3.5, 19);
  body.lineTo(3.5, 5);
  body.quadTo(3.5, 3.5, 5, 3.5);
  p.fillPath(body, Ink());
  FillRound(p, QRectF(7.5, 3.5, 8, 5.5), 0.6, Pale());
  FillRound(p, QRectF(12, 4.5, 2, 3.5), 0.4, Ink());
  FillRound(p, QRectF(6.5, 12, 11, 7), 0.8, Teal());
}

void DrawResize(QPainter& p) {
  const qreal w = 2.4;
  Polyline(p, {QPointF(4, 9.5), QPointF(4, 4), QPointF(9.5, 4)}, Ink(), w);
  Polyline(p, {QPointF(14.5, 4), QPointF(20, 4), QPointF(20, 9.5)}, Ink(), w);
  Polyline(p, {QPointF(20, 14.5), QPointF(20, 20), QPointF(14.5, 20)}, Ink(), w);
  Polyline(p, {QPointF(9.5, 20), QPointF(4, 20), QPointF(4, 14.5)}, Ink(), w);
}

void DrawSnapshot(QPainter& p) { Camera(p, QRectF(2.5, 4.5, 19, 15)); }

void DrawSnapshotFolder(QPainter& p) {
  Folder(p, QRectF(1.5, 3, 17, 14));
  const QRectF cam(10.5, 11, 12.5, 10.5);
  KnockoutRect(p, cam, 1.3);
  Camera(p, cam);
}

void DrawKeyCalc(QPainter& p) {
  const QRectF keys(3, 4.5, 18, 15);
  FillRound(p, keys, 1.5, Pale());
  Line(p, QPointF(9, 12), QPointF(9, 19.5), Ink(), 1.4);
  Line(p, QPointF(15, 12), QPointF(15, 19.5), Ink(), 1.4);
  FillRound(p, QRectF(7, 4.5, 4, 9), 0.6, Ink());
  FillRound(p, QRectF(13, 4.5, 4, 9), 0.6, Ink());
  p.setPen(Stroke(Ink(), 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(keys, 1.5, 1.5);
}

void DrawMovieSpeedCalc(QPainter& p) {
  const QPointF c(12, 13.5);
  Ring(p, c, 7.5, Ink(), 2.2);
  FillRound(p, QRectF(9.5, 2, 5, 2.6), 0.8, Ink());
  Line(p, QPointF(12, 4), QPointF(12, 5.5), Ink(), 2.2);
  Line(p, QPointF(17.8, 7.2), QPointF(19.3, 5.7), Ink(), 2.2);
  Line(p, c, QPointF(15.2, 9.6), Teal(), 2.2);
  Disc(p, c, 1.6, Teal());
}

void DrawHelp(QPainter& p) {
  Disc(p, QPointF(12, 12), 10, Teal());
  QPainterPath mark;
  const QRectF hook(8.9, 5.8, 6.2, 6.2);
  mark.arcMoveTo(hook, 165);
  mark.arcTo(hook, 165, -225);
  mark.lineTo(12, 13.2);
  mark.lineTo(12, 14.2);
  StrokePath(p, mark, Pale(), 2.4);
  Disc(p, QPointF(12, 17.8), 1.45, Pale());
}

void DrawAbout(QPainter& p) {
  Disc(p, QPointF(12, 12), 10, Ink());
  Disc(p, QPointF(12, 7.2), 1.5, Pale());
  FillRound(p, QRectF(10.75, 10, 2.5, 8.5), 0.8, Pale());
}

void DrawWindowed(QPainter& p) {
  const auto window = [&p](const QRectF& r) {
    FillRound(p, r, 1.2, Ink());
    FillRound(p, r.adjusted(1.5, 4, -1.5, -1.5), 0.5, Pale());
  };
  window(QRectF(8.5, 3, 13, 11));
  KnockoutRect(p, QRectF(2.5, 9, 13, 11.5), 1.3);
  window(QRectF(2.5, 9, 13, 11.5));
}

void DrawExit(QPainter& p) {
  Polyline(p, {QPointF(13.5, 7.5), QPointF(13.5, 3.5), QPointF(4, 3.5), QPointF(4, 20.5), QPointF(13.5, 20.5),
               QPointF(13.5, 16.5)},
           Ink(), 2.2);
  Arrow(p, QPointF(8.5, 12), QPointF(22, 12), Teal(), 2.4, 4.5);
}

void DrawOnlineSupport(QPainter& p) { Globe(p, QPointF(12, 12), 9.5); }

void DrawWebSite(QPainter& p) {
  Globe(p, QPointF(12.5, 12.5), 10);
  const QString text = QStringLiteral("tunevane.example");
  const QRectF area(26, 0, 74, 25);
  QFont font;
  font.setBold(true);
  // Shrink to fit: the font on the user's system decides how wide the text is.
  for (int px = 11; px >= 7; --px) {
    font.setPixelSize(px);
    if (QFontMetricsF(font).horizontalAdvance(text) <= area.width()) break;
  }
  p.setFont(font);
  p.setPen(Ink());
  p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
  const qreal width = std::min(area.width(), QFontMetricsF(font).horizontalAdvance(text));
  Line(p, QPointF(area.left(), 19.5), QPointF(area.left() + width, 19.5), Teal(), 1.2);
}

// The volume buttons are drawn at exactly their grid size, so the signs sit
// on whole pixels to stay sharp.
void DrawGainDown(QPainter& p) {
  Speaker(p, QRectF(2, 1, 8, 7.5));
  MinusSign(p, QPointF(6, 12), 3.5, Teal(), 2);
}

void DrawGainUp(QPainter& p) {
  Speaker(p, QRectF(2, 1, 8, 7.5));
  PlusSign(p, QPointF(6, 12), 2.8, Teal(), 2);
}

void DrawAddMark(QPainter& p) {
  Flag(p);
  const QPointF c(17, 17);
  BadgeArea(p, c, 4);
  PlusSign(p, c, 4, Ink(), 2.4);
}

void DrawDeleteMark(QPainter& p) {
  Flag(p);
  const QPointF c(17, 17);
  BadgeArea(p, c, 4);
  MinusSign(p, c, 4, Ink(), 2.4);
}

void DrawClearMark(QPainter& p) {
  Line(p, QPointF(3.5, 5), QPointF(16.5, 5), Ink(), 2.2);
  Line(p, QPointF(3.5, 10.5), QPointF(16.5, 10.5), Ink(), 2.2);
  Line(p, QPointF(3.5, 16), QPointF(10, 16), Ink(), 2.2);
  Cross(p, QPointF(17, 17), 3.5, Teal(), 2.4);
}

void DrawResetAll(QPainter& p) {
  CircularArrow(p, QPointF(12, 12.5), 7.5, 100, 280, Teal(), 2.4, 3.8);
  Disc(p, QPointF(12, 12.5), 2, Ink());
}

void DrawSingleUp(QPainter& p) { Chevron(p, QPointF(11, 4.5), 4.5, 4.5, true, Ink(), 2.2); }
void DrawDoubleUp(QPainter& p) {
  Chevron(p, QPointF(11, 2.2), 4.5, 4.2, true, Ink(), 2.1);
  Chevron(p, QPointF(11, 7.4), 4.5, 4.2, true, Ink(), 2.1);
}
void DrawSingleDown(QPainter& p) { Chevron(p, QPointF(11, 9.5), 4.5, 4.5, false, Ink(), 2.2); }
void DrawDoubleDown(QPainter& p) {
  Chevron(p, QPointF(11, 6.6), 4.5, 4.2, false, Ink(), 2.1);
  Chevron(p, QPointF(11, 11.8), 4.5, 4.2, false, Ink(), 2.1);
}
void DrawStepReset(QPainter& p) { Disc(p, QPointF(11, 7), 2.6, Teal()); }

void DrawUnknown(QPainter& p) { Disc(p, QPointF(12, 12), 4, Muted()); }

// Tempo, rate and pitch step buttons come in families that differ only by
// prefix, so they are recognised by how the name ends; longer endings first
// so that "1Up" never claims "10Up".
struct StepEnding {
  const char16_t* ending;
  Draw draw;
};
const StepEnding kStepEndings[] = {
    {u"12UpSemi", DrawDoubleUp},    {u"10UpGrad", DrawDoubleUp},    {u"12DownSemi", DrawDoubleDown},
    {u"10DownGrad", DrawDoubleDown}, {u"ResetSemi", DrawStepReset}, {u"ResetGrad", DrawStepReset},
    {u"1UpSemi", DrawSingleUp},     {u"1UpGrad", DrawSingleUp},     {u"1DownSemi", DrawSingleDown},
    {u"1DownGrad", DrawSingleDown}, {u"10Up", DrawDoubleUp},        {u"10Down", DrawDoubleDown},
    {u"1Up", DrawSingleUp},         {u"1Down", DrawSingleDown},     {u"Reset", DrawStepReset},
};

const QHash<QString, Entry>& Table() {
  static const QHash<QString, Entry> table = [] {
    QHash<QString, Entry> t;
    const auto add = [&t](std::initializer_list<const char16_t*> names, Draw draw, QSizeF grid = kSquare) {
      for (const char16_t* name : names) t.insert(QString::fromUtf16(name), Entry{draw, grid});
    };
    add({u"tlbCmdOpen", u"cmdOpen"}, DrawOpen);
    add({u"tlbCmdLoadExcerpt"}, DrawLoadExcerpt);
    add({u"tlbCmdSaveExcerpt"}, DrawSaveExcerpt);
    add({u"tlbCmdPause", u"cmdPause"}, DrawPause);
    add({u"tlbCmdRewind", u"cmdRewind"}, DrawRewind);
    add({u"tlbCmdLoopWinBack", u"cmdLoopWinBack"}, DrawLoopWinBack);
    add({u"tlbCmdStop", u"cmdStop"}, DrawStop);
    add({u"tlbCmdLoopWinForward", u"cmdLoopWinForward"}, DrawLoopWinForward);
    add({u"tlbCmdFForward", u"cmdFForward"}, DrawFForward);
    add({u"tlbCmdPlayLoop", u"cmdPlayLoop"}, DrawPlayLoop);
    add({u"tlbCmdPlay", u"cmdPlay"}, DrawPlay);
    add({u"tlbCmdResize"}, DrawResize);
    add({u"tlbCmdSnapshot", u"cmdSnapshot"}, DrawSnapshot);
    add({u"tlbCmdSnapshotFolder"}, DrawSnapshotFolder);
    add({u"cmdKeyCalc"}, DrawKeyCalc);
    add({u"cmdMovieSpeedCalc"}, DrawMovieSpeedCalc);
    add({u"cmdHelp"}, DrawHelp);
    add({u"cmdAbout"}, DrawAbout);
    add({u"tlbCmdWindowed"}, DrawWindowed);
    add({u"cmdExit"}, DrawExit);
    add({u"cmdOnlineSupport"}, DrawOnlineSupport);
    add({u"cmdHalvorsk"}, DrawWebSite, kWide);
    add({u"cmdGainDown"}, DrawGainDown, kVolume);
    add({u"cmdGainUp"}, DrawGainUp, kVolume);
    add({u"cmdAddMark"}, DrawAddMark);
    add({u"cmdDeleteMark"}, DrawDeleteMark);
    add({u"cmdClearMark"}, DrawClearMark);
    add({u"cmdResetAll"}, DrawResetAll);
    // The duration calculator's figure steps and its reset.
    add({u"cmdHourUp", u"cmdMinuteUp", u"cmdSecondUp"}, DrawSingleUp, kStep);
    add({u"cmdHourDown", u"cmdMinuteDown", u"cmdSecondDown"}, DrawSingleDown, kStep);
    add({u"cmd10MinuteUp", u"cmd10SecondUp"}, DrawDoubleUp, kStep);
    add({u"cmd10MinuteDown", u"cmd10SecondDown"}, DrawDoubleDown, kStep);
    add({u"cmdReset"}, DrawResetAll);
    return t;
  }();
  return table;
}

Entry Lookup(const QString& name) {
  const auto& table = Table();
  const auto it = table.constFind(name);
  if (it != table.constEnd()) return *it;
  if (name.startsWith(u"cmd")) {
    for (const StepEnding& step : kStepEndings) {
      if (name.endsWith(QString::fromUtf16(step.ending))) return Entry{step.draw, kStep};
    }
  }
  return Entry{DrawUnknown, kSquare};
}

QPixmap Render(const Entry& entry, QSize size, qreal dpr) {
  QPixmap pixmap(size * dpr);
  pixmap.setDevicePixelRatio(dpr);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const qreal scale =
      std::min(size.width() / entry.grid.width(), size.height() / entry.grid.height());
  // Whole device pixels for the offset keep horizontal and vertical edges crisp.
  const auto snap = [dpr](qreal v) { return std::round(v * dpr) / dpr; };
  p.translate(snap((size.width() - entry.grid.width() * scale) / 2),
              snap((size.height() - entry.grid.height() * scale) / 2));
  p.scale(scale, scale);
  entry.draw(p);
  return pixmap;
}

void DrawProgramIcon(QPainter& p) {
  FillRound(p, QRectF(1, 1, 22, 22), 5, Ink());
  // Tuning fork: two tines joined by a U, on a short stem.
  QPainterPath fork;
  fork.moveTo(7.5, 4);
  fork.lineTo(7.5, 10.5);
  fork.arcTo(QRectF(7.5, 6, 9, 9), 180, 180);
  fork.lineTo(16.5, 4);
  fork.moveTo(12, 15);
  fork.lineTo(12, 20.5);
  StrokePath(p, fork, Pale(), 2.4);
  // The play triangle sits between the tines like a vane.
  Triangle(p, QRectF(10.3, 4.2, 4.2, 6), Dir::Right, Teal());
}

}  // namespace

QPixmap ButtonPicture(const QString& buttonName, QSize size, qreal dpr) {
  if (size.isEmpty()) return QPixmap();
  if (dpr <= 0) dpr = 1.0;
  const QString key = QStringLiteral("tunevane-button:%1:%2x%3@%4")
                          .arg(buttonName)
                          .arg(size.width())
                          .arg(size.height())
                          .arg(dpr);
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  pixmap = Render(Lookup(buttonName), size, dpr);
  QPixmapCache::insert(key, pixmap);
  return pixmap;
}

QIcon ProgramIcon() {
  // Drawn per size rather than scaled from one bitmap so the small sizes stay sharp.
  QIcon icon;
  for (int side : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(Render(Entry{DrawProgramIcon, kSquare}, QSize(side, side), 1.0));
  return icon;
}
