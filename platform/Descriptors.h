#pragma once
// How many more files, sockets and pipes this process may open. The toolkit ends the
// process, or shows windows that never paint, when it cannot have one, so the program
// looks before it starts and before it lets connections take more.

// Descriptors this process may still open (a very large number without a limit); 0 when
// that cannot be told, no descriptor being left to read the list with the likeliest
// reason.
long FreeDescriptors();

// What a start needs free: the program's own use while it runs, with room for its
// windows, fonts, files and the single-instance socket.
constexpr long kStartDescriptors = 32;

// What one more window may take: its fonts, icons and image plugins. With fewer free, a
// message box would never paint, so a message goes to standard error instead.
constexpr long kWindowDescriptors = 16;
