#include "controls/button_pictures.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <memory>

// The pictures are SVG files in the core library's resources; a static
// library registers its resources only when asked to by name.
static void RegisterPictureResources() { Q_INIT_RESOURCE(resources); }

namespace {

using Renderers = QHash<QString, std::shared_ptr<QSvgRenderer>>;

// Each file is parsed once: the windows ask for the same pictures at several
// sizes. A picture without a readable file is remembered as nullptr.
QSvgRenderer* Renderer(const QString& picture) {
  static Renderers renderers = (RegisterPictureResources(), Renderers());
  auto it = renderers.find(picture);
  if (it == renderers.end()) {
    const QString file = QStringLiteral(":/icons/%1.svg").arg(picture);
    auto renderer = QFile::exists(file) ? std::make_shared<QSvgRenderer>(file) : nullptr;
    if (renderer && !renderer->isValid()) renderer.reset();
    it = renderers.insert(picture, renderer);
  }
  return it->get();
}

// Each file's viewBox is its design grid (mostly 24x24 units); the grid is
// scaled uniformly into the requested size and centred, so one file serves
// the 20 px toolbar and the 40 px transport buttons alike.
QPixmap Render(QSvgRenderer& renderer, QSize size, qreal dpr) {
  QPixmap pixmap(size * dpr);
  pixmap.setDevicePixelRatio(dpr);
  pixmap.fill(Qt::transparent);
  const QSizeF grid = renderer.viewBoxF().size();
  const qreal scale = std::min(size.width() / grid.width(), size.height() / grid.height());
  // Whole device pixels for the offset keep horizontal and vertical edges crisp.
  const auto snap = [dpr](qreal v) { return std::round(v * dpr) / dpr; };
  const QPointF offset(snap((size.width() - grid.width() * scale) / 2),
                       snap((size.height() - grid.height() * scale) / 2));
  QPainter p(&pixmap);
  renderer.render(&p, QRectF(offset, grid * scale));
  return pixmap;
}

}  // namespace

QPixmap ButtonPicture(const QString& picture, QSize size, qreal dpr) {
  if (size.isEmpty()) return QPixmap();
  if (dpr <= 0) dpr = 1.0;
  const QString key =
      QStringLiteral("tunevane-button:%1:%2x%3@%4").arg(picture).arg(size.width()).arg(size.height()).arg(dpr);
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  QSvgRenderer* renderer = Renderer(picture);
  if (!renderer) renderer = Renderer(QStringLiteral("unknown"));
  pixmap = renderer ? Render(*renderer, size, dpr) : QPixmap();
  QPixmapCache::insert(key, pixmap);
  return pixmap;
}

QIcon ProgramIcon() {
  // Rendered per size rather than scaled from one bitmap so the small sizes stay sharp.
  QIcon icon;
  for (int side : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(ButtonPicture(QStringLiteral("program"), QSize(side, side), 1.0));
  return icon;
}
