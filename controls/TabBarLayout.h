#pragma once
// Puts a tab bar (TTabRowBar) beside its page on the side its shape names, as thick as
// its rows are at the page's length, and gives the page the rest. The side follows the
// bar: a new shape, more rows or other tabs lay the two out again, with nothing else to
// call. The page keeps at least its minimum size; a bar that would need more is cut.
#include <QLayout>

#include <vector>

class TTabRowBar;

class TTabBarLayout : public QLayout {
public:
  // Both become children of `parent`, which the layout then manages.
  TTabBarLayout(QWidget* parent, TTabRowBar* bar, QWidget* page);
  ~TTabBarLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;
  Qt::Orientations expandingDirections() const override;

private:
  TTabRowBar* bar_;
  QWidget* page_;
  std::vector<QLayoutItem*> items_;
};
