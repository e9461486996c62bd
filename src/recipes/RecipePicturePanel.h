#pragma once
#include <QImage>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QuorixButton;

// The recipe window's picture "FPicturePanel": the picture FObrazek in its frame FRamObrazku,
// scaled to fit and kept at its own size, and under it the picture's name FTObrazek. Its three
// buttons (clear FBVymazat, paste FBPastePicture, insert FBInsertPicture) are the panel's, though
// the window places them above its texts.
class RecipePicturePanel : public QWidget {
    Q_OBJECT
public:
    explicit RecipePicturePanel(QWidget* parent);

    // The picture held at its own size (null for none).
    QImage picture() const { return m_obrazek; }
    void showPicture(const QImage& picture);
    // No picture: the frame says so and the name is empty.
    void clear();
    // Edit mode shows the name and the buttons.
    void setEditable(bool edits);

    QLineEdit* nameBox() const { return m_nazevObrazku; }
    QLabel* view() const { return m_obrazekView; }
    QuorixButton* clearButton() const { return m_vymazat; }
    QuorixButton* pasteButton() const { return m_pastePicture; }
    QuorixButton* insertButton() const { return m_insertPicture; }

signals:
    // Ctrl+V (or the platform's paste key) on the picture.
    void pasteRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* m_ramObrazku = nullptr;
    QLabel* m_obrazekView = nullptr;
    QLineEdit* m_nazevObrazku = nullptr;
    QuorixButton* m_vymazat = nullptr;
    QuorixButton* m_pastePicture = nullptr;
    QuorixButton* m_insertPicture = nullptr;
    QImage m_obrazek;
};
