#pragma once

class QString;

namespace ui {

// What a feature may ask of the window it belongs to: a notice, a load, the question a load
// asks. The window answers them as its own commands do; a feature is handed this, not the window.
class WindowRequests {
public:
    // Shows `message` as a notice that does not hold up the window.
    virtual void notify(const QString& message) = 0;
    // Loads the sheet at `path` as the load command does; may throw sheet::SheetError.
    virtual void loadSheet(const QString& path) = 0;
    // Offers to rewrite a loaded file of another program as a Sheet, as its load did; may throw.
    virtual void offerRewrite() = 0;

protected:
    WindowRequests() = default;
    ~WindowRequests() = default;
    WindowRequests(const WindowRequests&) = default;
    WindowRequests& operator=(const WindowRequests&) = default;
};

}  // namespace ui
