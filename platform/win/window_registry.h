#pragma once
// The window registry and the messages between the suite's programs, in place of
// finding a top-level window by its title, sending it a block of data and asking
// a minimised window to restore itself.
//
// A program claims a title while it runs; the claim is atomic, so of two starts
// only one wins, and the kernel frees it when the program dies however it ends.
// The claim is taken in each of the user's runtime folders (UserRuntimeFolders),
// so that programs that found different folders never hold one title twice; the
// title's socket is in the first of them (mode 0700). A message is a
// code and bytes; the sender waits, up to its bound, for the acknowledgement that
// the receiver sends once the message has arrived whole, before its handler runs. Handlers run on the thread that made
// the claim (the UI thread) from its Qt event loop, between other events, so a
// modal loop delivers them too.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/vcl/ansistring.h"
#include "platform/vcl/runtime_folder.h"

// A message as WM_COPYDATA carried it: dwData and the bytes of lpData.
struct CopyData {
    std::uint32_t Code = 0;
    std::string Bytes;
};

// The text of a message of the given code and exact size, up to its first zero
// byte; false for any other code or size, or when no zero byte ends it.
bool CopyDataText(const CopyData& message, std::uint32_t code, std::size_t size, AnsiString& text);
// The sender's side of a fixed-size text block (the hand-over's path): exactly
// size bytes, the text cut to at most size - 1 bytes, never inside a UTF-8
// character, then zeros.
std::string CopyDataBlock(const std::string& text, std::size_t size);

class WindowRegistration {
public:
    using MessageHandler = std::function<void(const CopyData&)>;
    using RestoreHandler = std::function<void()>;

    // Claims the title for this program. Null when a live program holds it, or
    // when the claim cannot be made at all (no usable runtime folder, the lock or
    // the socket refused): then `refusal` says which file and why, and stays
    // untouched when another program holds the title.
    static std::unique_ptr<WindowRegistration> Claim(const AnsiString& title, std::string* refusal = nullptr);
    ~WindowRegistration();
    WindowRegistration(const WindowRegistration&) = delete;
    WindowRegistration& operator=(const WindowRegistration&) = delete;

    const AnsiString& Title() const { return title_; }
    // A handler that runs for each message; the sender has been acknowledged
    // already, so a handler may open a modal box without holding it.
    void OnMessage(MessageHandler handler);
    // Runs on a restore-if-minimised request: the handler restores the window
    // only when it is minimised, never bringing it to the front.
    void OnRestore(RestoreHandler handler);

    struct Impl;

private:
    WindowRegistration(AnsiString title, std::unique_ptr<Impl> impl);
    AnsiString title_;
    std::unique_ptr<Impl> impl_;
};

enum class TitleMatch { Exact, IgnoreCase };

// Whether a live program holds the title. Cheap: no message is sent.
bool FindWindowA(const AnsiString& title, TitleMatch match = TitleMatch::Exact);

// Sends a message to the program holding the title and waits for its
// acknowledgement. False when nobody holds the title, the receiver refused the
// message or did not acknowledge it within timeoutMs. A message to a title this
// program holds runs its handler at once (false when the handler threw).
bool SendCopyData(const AnsiString& title, std::uint32_t code, const std::string& bytes,
                  int timeoutMs = 5000);
// Asks the program holding the title to restore its window if it is minimised.
bool RequestRestore(const AnsiString& title, int timeoutMs = 2000);

// The largest message a receiver accepts.
constexpr std::size_t kMaxCopyDataBytes = 64 * 1024;

// Where a title's lock and socket live (for diagnostics and tests).
std::string WindowRegistryPath(const AnsiString& title);
