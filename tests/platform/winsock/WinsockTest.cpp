/*
 * Exercises the Winsock calls on real loopback sockets, from startup and select to options,
 * datagrams, look-ups and an ICMP echo. The fixture starts Winsock before each of its tests, then
 * closes the sockets it owns and cleans up. TCP tests mostly get their two ends from Pair, which
 * builds on Listener, PortOf and WaitFor, so one thread can play both sides. The startup tests do
 * without the fixture, because they need to control the startup count themselves.
 */
#include <layer/winsock.h>
#include <win32.h>
#include <winsock2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

class Winsock : public ::testing::Test {
 protected:
  void SetUp() override {
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  }
  void TearDown() override {
    // Sockets are closed while Winsock is still started, so before WSACleanup. A test that closes
    // an owned socket itself takes it out of owned_.
    for (SOCKET s : owned_) closesocket(s);
    WSACleanup();
  }

  // Notes the socket for TearDown and hands it back even when it is invalid, so calls can be
  // wrapped and the caller can still check the result.
  SOCKET Own(SOCKET s) {
    if (s != INVALID_SOCKET) owned_.push_back(s);
    return s;
  }

  // Takes the port in host order. Port 0 makes bind choose a free one, which PortOf then reads
  // back.
  static sockaddr_in Loopback(USHORT port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
  }

  // The socket must be bound already. The port comes back in host order, ready to be passed to
  // Loopback.
  static USHORT PortOf(SOCKET s) {
    sockaddr_in a{};
    int len = sizeof a;
    EXPECT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&a), &len), 0);
    return ntohs(a.sin_port);
  }

  static void NonBlocking(SOCKET s) {
    ULONG on = 1;
    ASSERT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
  }

  // A listening TCP socket on an ephemeral loopback port.
  SOCKET Listener() {
    SOCKET s = Own(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    sockaddr_in a = Loopback(0);
    EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // The system completes up to this backlog of connections before anyone accepts, which is what
    // lets a single thread connect first and accept afterwards.
    EXPECT_EQ(listen(s, 4), 0);
    return s;
  }

  // Waits (bounded) for one socket in one set; true when it showed there.
  static bool WaitFor(SOCKET s, int which) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval t{5, 0};
    int r =
        select(0, which == 0 ? &set : nullptr, which == 1 ? &set : nullptr, which == 2 ? &set : nullptr, &t);
    return r == 1 && FD_ISSET(s, &set);
  }

  // A connected pair: the client end (non-blocking) and the accepted end.
  void Pair(SOCKET* client, SOCKET* served) {
    // The listener stays in owned_ and so stays open until TearDown. It is blocking, and so is the
    // accepted end.
    SOCKET l = Listener();
    *client = Own(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    NonBlocking(*client);
    sockaddr_in a = Loopback(PortOf(l));
    int r = connect(*client, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // A loopback connect may finish at once or still be under way; both are fine, but any other
    // error is not.
    if (r == SOCKET_ERROR) {
      EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    }
    // Writable means the client's connect has succeeded. Only after the listener shows as readable
    // too can accept return without blocking.
    ASSERT_TRUE(WaitFor(*client, 1));
    ASSERT_TRUE(WaitFor(l, 0));
    *served = Own(accept(l, nullptr, nullptr));
    ASSERT_NE(*served, INVALID_SOCKET);
  }

  std::vector<SOCKET> owned_;
};

TEST(WinsockStartup, GrantsWhatIsAskedUpToTwoTwo) {
  // Versions up to 2.2 are granted as asked, and 3.0 is brought down to 2.2. The highest version
  // reported is 2.2 in each case.
  struct Case {
    WORD asked;
    WORD granted;
  } cases[] = {
      {MAKEWORD(1, 1), MAKEWORD(1, 1)}, {MAKEWORD(2, 0), MAKEWORD(2, 0)}, {MAKEWORD(3, 0), MAKEWORD(2, 2)}};
  for (const Case& c : cases) {
    WSADATA data;
    ASSERT_EQ(WSAStartup(c.asked, &data), 0);
    EXPECT_EQ(data.wVersion, c.granted);
    EXPECT_EQ(data.wHighVersion, MAKEWORD(2, 2));
    EXPECT_GT(data.iMaxSockets, 1000);
    EXPECT_EQ(WSACleanup(), 0);
  }
  WSADATA data;
  // A version below the lowest supported one fails, so this startup needs no cleanup.
  EXPECT_EQ(WSAStartup(MAKEWORD(0, 9), &data), WSAVERNOTSUPPORTED);
}

// Needs a process with no startup outstanding, or the first socket call would succeed. Each test
// must therefore balance its startups.
TEST(WinsockStartup, SocketsNeedAStartupAndCleanupsAreCounted) {
  EXPECT_EQ(socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  // Two startups and one cleanup leave Winsock running, so the socket below can still be made.
  EXPECT_EQ(WSACleanup(), 0);
  SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
  EXPECT_NE(s, INVALID_SOCKET);
  EXPECT_NE(s, 0u);
  closesocket(s);
  EXPECT_EQ(WSACleanup(), 0);
}

TEST(WinsockStartup, TestControlForcesAFailureOrAnotherVersion) {
  WSADATA data;
  // The first value is an error for WSAStartup to return, the second a version to grant instead of
  // the one asked; 0 leaves either alone.
  layer::SetWinsockStartup(WSASYSNOTREADY, 0);
  EXPECT_EQ(WSAStartup(MAKEWORD(1, 1), &data), WSASYSNOTREADY);
  layer::SetWinsockStartup(0, MAKEWORD(2, 0));
  ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
  EXPECT_EQ(data.wVersion, MAKEWORD(2, 0));
  WSACleanup();
  // The setting outlives this test, so it has to be taken back or it would affect the startups of
  // later ones.
  layer::SetWinsockStartup(0, 0);
}

TEST(WinsockFdSet, IsACountedArrayThatNeverOverflows) {
  fd_set set;
  FD_ZERO(&set);
  // The numbers are no real sockets; the macros only store and compare them. Twice as many are
  // added as fit, and those from 100 + FD_SETSIZE on are dropped without an error.
  for (SOCKET s = 100; s < 100 + 2 * FD_SETSIZE; ++s) FD_SET(s, &set);
  EXPECT_EQ(set.fd_count, static_cast<UINT>(FD_SETSIZE));
  FD_SET(100, &set);  // already there
  EXPECT_EQ(set.fd_count, static_cast<UINT>(FD_SETSIZE));
  EXPECT_TRUE(FD_ISSET(100 + FD_SETSIZE - 1, &set));
  EXPECT_FALSE(FD_ISSET(100 + FD_SETSIZE, &set));
  FD_CLR(101, &set);
  // Removing an entry lowers the count, and the entries after it, such as 102, must still be
  // found.
  EXPECT_EQ(set.fd_count, static_cast<UINT>(FD_SETSIZE - 1));
  EXPECT_FALSE(FD_ISSET(101, &set));
  EXPECT_TRUE(FD_ISSET(102, &set));
}

TEST_F(Winsock, NonBlockingConnectWouldBlockThenSelectsWritable) {
  SOCKET client, served;
  Pair(&client, &served);
  const char hello[] = "hello";
  EXPECT_EQ(send(client, hello, 5, 0), 5);
  // Sending only hands the bytes over, so the test waits until they have arrived at the other end.
  ASSERT_TRUE(WaitFor(served, 0));
  char buf[16];
  EXPECT_EQ(recv(served, buf, sizeof buf, 0), 5);
  EXPECT_EQ(std::memcmp(buf, hello, 5), 0);
}

TEST_F(Winsock, RefusedConnectShowsInTheExceptionSetOnly) {
  // This socket stays open for the whole test, which keeps its port from being taken by a listener
  // elsewhere.
  SOCKET closedPort = Own(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  sockaddr_in a = Loopback(0);
  ASSERT_EQ(bind(closedPort, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  a = Loopback(PortOf(closedPort));  // bound, never listening: connections are refused

  SOCKET s = Own(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  NonBlocking(s);
  ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  fd_set rd, ex;
  FD_ZERO(&rd);
  FD_ZERO(&ex);
  FD_SET(s, &rd);
  FD_SET(s, &ex);
  timeval t{5, 0};
  // select removes the sockets that are not ready, so s must be gone from the read set. The count
  // of 1 is its entry in the exception set.
  EXPECT_EQ(select(0, &rd, nullptr, &ex, &t), 1);
  EXPECT_FALSE(FD_ISSET(s, &rd));
  EXPECT_TRUE(FD_ISSET(s, &ex));
}

TEST_F(Winsock, ReceiveResultsFollowWinsock) {
  SOCKET client, served;
  Pair(&client, &served);
  char buf[8];
  // Nothing was sent yet. An open connection without data is an error of its own, unlike the 0
  // returned after the peer has finished sending.
  EXPECT_EQ(recv(client, buf, sizeof buf, 0), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  EXPECT_EQ(shutdown(served, SD_SEND), 0);
  ASSERT_TRUE(WaitFor(client, 0));
  EXPECT_EQ(recv(client, buf, sizeof buf, 0), 0);  // orderly close
}

TEST_F(Winsock, SendToAClosedPeerReportsAResetWithoutASignal) {
  SOCKET client, served;
  Pair(&client, &served);
  closesocket(served);
  owned_.erase(std::find(owned_.begin(), owned_.end(), served));
  std::vector<char> block(4096, 'x');
  int err = 0;
  // The first sends may still succeed, as the reset only comes back in answer to them. A full
  // buffer is no result either, so the loop goes on until another error shows, for at most 200
  // blocks.
  for (int i = 0; i < 200 && err == 0; ++i) {
    if (send(client, block.data(), static_cast<int>(block.size()), 0) == SOCKET_ERROR &&
        WSAGetLastError() != WSAEWOULDBLOCK)
      err = WSAGetLastError();
  }
  EXPECT_EQ(err, WSAECONNRESET);
}

TEST_F(Winsock, BufferSizesReadBackAsSetAndAcceptedSocketsInherit) {
  SOCKET l = Listener();
  int size = 0;
  int len = sizeof size;
  ASSERT_EQ(getsockopt(l, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<char*>(&size), &len), 0);
  // The size reported before anything was set.
  EXPECT_EQ(size, 8192);
  int wanted = 60000;
  ASSERT_EQ(setsockopt(l, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&wanted), sizeof wanted), 0);
  ASSERT_EQ(setsockopt(l, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&wanted), sizeof wanted), 0);
  ASSERT_EQ(getsockopt(l, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<char*>(&size), &len), 0);
  EXPECT_EQ(size, 60000);
  // Set before the connection is accepted, since the accepted socket takes over this mode along
  // with the buffer sizes.
  NonBlocking(l);

  SOCKET c = Own(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  sockaddr_in a = Loopback(PortOf(l));
  ASSERT_EQ(connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);  // blocking
  ASSERT_TRUE(WaitFor(l, 0));
  sockaddr_in peer{};
  int peerLen = sizeof peer;
  SOCKET s = Own(accept(l, reinterpret_cast<sockaddr*>(&peer), &peerLen));
  ASSERT_NE(s, INVALID_SOCKET);
  EXPECT_EQ(peer.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
  ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&size), &len), 0);
  EXPECT_EQ(size, 60000);
  char buf[4];
  EXPECT_EQ(recv(s, buf, sizeof buf, 0), SOCKET_ERROR);  // non-blocking like its listener
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  // The one waiting connection has been taken, so a non-blocking accept finds nothing.
  EXPECT_EQ(accept(l, nullptr, nullptr), INVALID_SOCKET);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
}

TEST_F(Winsock, NoDelayReadsAndFlips) {
  SOCKET s = Own(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  // Starts as 1, so that the 0 read back must have come from the call.
  DWORD v = 1;
  int len = sizeof v;
  ASSERT_EQ(getsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<char*>(&v), &len), 0);
  EXPECT_EQ(v, 0u);
  // Flips the value just read, from 0 to 1, as a caller toggling the option would.
  v ^= 1;
  ASSERT_EQ(setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&v), sizeof v), 0);
  ASSERT_EQ(getsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<char*>(&v), &len), 0);
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(getsockopt(s, SOL_SOCKET, 0x7777, reinterpret_cast<char*>(&v), &len), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOPROTOOPT);
}

TEST_F(Winsock, BindFailuresHaveTheirOwnCodes) {
  SOCKET l = Listener();
  SOCKET s = Own(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  sockaddr_in a = Loopback(PortOf(l));
  EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
  // With port 0 the port can no longer be in use, so the address is the only cause left for a
  // failure.
  a.sin_port = 0;
  a.sin_addr.s_addr = inet_addr("192.0.2.1");  // an address of no interface here
  EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEADDRNOTAVAIL);
}

TEST_F(Winsock, DatagramsCrossLoopbackAndAnEmptyQueueWouldBlock) {
  SOCKET a = Own(socket(AF_INET, SOCK_DGRAM, 0));
  SOCKET b = Own(socket(AF_INET, SOCK_DGRAM, 0));
  sockaddr_in any = Loopback(0);
  ASSERT_EQ(bind(b, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
  NonBlocking(b);
  char buf[64];
  sockaddr_in from{};
  int fromLen = sizeof from;
  EXPECT_EQ(recvfrom(b, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  sockaddr_in to = Loopback(PortOf(b));
  // The sender was never bound; the system gives it a port with its first datagram.
  ASSERT_EQ(sendto(a, "datagram", 8, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 8);
  ASSERT_TRUE(WaitFor(b, 0));
  EXPECT_EQ(recvfrom(b, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen), 8);
  EXPECT_EQ(std::memcmp(buf, "datagram", 8), 0);
  EXPECT_EQ(from.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
}

// A closed handle stays dead after the system gives its descriptor to a new
// socket; numbers never handed out are no sockets either.
TEST_F(Winsock, ClosedAndUnknownHandlesAreNoSockets) {
  // Not passed to Own, as the test closes it itself on the next line.
  SOCKET closed = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_EQ(closesocket(closed), 0);
  SOCKET reopened = Own(socket(AF_INET, SOCK_DGRAM, 0));  // the lowest free descriptor again
  ASSERT_NE(reopened, INVALID_SOCKET);
  EXPECT_NE(reopened, closed);
  // Taken as descriptors, 0, 1 and 2 would be the process's standard streams. The two made from
  // reopened differ from the open handle only in high bits, so a look-up that cut the handle short
  // would take them for it.
  const SOCKET dead[] = {closed,
                         0,
                         1,
                         2,
                         INVALID_SOCKET,
                         reopened | (SOCKET{1} << 31),
                         reopened + (SOCKET{1} << 40),
                         SOCKET{0x7FFFFFFF}};
  for (SOCKET s : dead) {
    SCOPED_TRACE(s);
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    char c;
    EXPECT_EQ(recv(s, &c, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    fd_set set;
    FD_ZERO(&set);
    // A valid socket in the set does not help: one dead handle makes the whole select fail.
    FD_SET(reopened, &set);
    FD_SET(s, &set);
    timeval t{0, 0};
    EXPECT_EQ(select(0, &set, nullptr, nullptr, &t), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
  }
  fd_set set;
  FD_ZERO(&set);
  timeval t{0, 0};
  // With no socket in any set select reports an error instead of waiting out the time.
  EXPECT_EQ(select(0, &set, nullptr, nullptr, &t), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
  sockaddr_in a = Loopback(0);
  // The open socket still works, so none of the failed closes above has closed it by mistake.
  EXPECT_EQ(bind(reopened, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
}

// Zero-time selects of one set frame after frame, as a game polls: what they
// show must follow the sockets, also after a socket of the set was closed and
// its descriptor given to a new one.
TEST_F(Winsock, RepeatedZeroTimeSelectsFollowTheSockets) {
  SOCKET l = Listener();
  NonBlocking(l);
  SOCKET client, served;
  // Pair uses a listener of its own, so l has no connection waiting and stays quiet until the test
  // connects to it.
  Pair(&client, &served);
  // Builds the set anew for each call, because select overwrites it with the sockets that are
  // ready. Returns those in the set's order, and checks that the result of select matches their
  // number.
  const auto readable = [&](SOCKET a, SOCKET b) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(a, &set);
    FD_SET(b, &set);
    const timeval now{0, 0};
    std::vector<SOCKET> shown;
    int n = select(0, &set, nullptr, nullptr, &now);
    EXPECT_EQ(n, static_cast<int>(set.fd_count));
    for (UINT i = 0; i < set.fd_count; ++i) shown.push_back(set.fd_array[i]);
    return shown;
  };
  // Polls until something shows, for at most five seconds.
  const auto firstShown = [&](SOCKET a, SOCKET b) {
    std::vector<SOCKET> shown;
    for (int i = 0; i < 5000 && shown.empty(); ++i) {
      shown = readable(a, b);
      if (shown.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return shown;
  };
  // Repeated so that later polls, and not just the first, are seen to report nothing.
  for (int frame = 0; frame < 4; ++frame) EXPECT_TRUE(readable(l, served).empty());

  ASSERT_EQ(send(client, "ping", 4, 0), 4);
  EXPECT_EQ(firstShown(l, served), std::vector<SOCKET>{served});
  char buf[8];
  EXPECT_EQ(recv(served, buf, sizeof buf, 0), 4);
  // All four bytes were read, so the socket must stop showing as readable at once.
  EXPECT_TRUE(readable(l, served).empty());

  // The next accepted socket gets the descriptor of the one closed, as the
  // system hands out the lowest free one.
  SOCKET second = Own(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  // The socket second exists already, so it cannot take the descriptor freed here; that is left
  // for the accept below.
  closesocket(served);
  owned_.erase(std::find(owned_.begin(), owned_.end(), served));
  sockaddr_in a = Loopback(PortOf(l));
  connect(second, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ASSERT_TRUE(WaitFor(l, 0));
  SOCKET again = Own(accept(l, nullptr, nullptr));
  ASSERT_NE(again, INVALID_SOCKET);
  // The new socket must not inherit anything the old one showed under the same descriptor.
  for (int frame = 0; frame < 4; ++frame) EXPECT_TRUE(readable(l, again).empty());
  ASSERT_EQ(send(second, "pong", 4, 0), 4);
  EXPECT_EQ(firstShown(l, again), std::vector<SOCKET>{again});
  EXPECT_EQ(recv(again, buf, sizeof buf, 0), 4);
  // The peer's close shows as readable (the end of the stream), and stays so.
  closesocket(second);
  owned_.erase(std::find(owned_.begin(), owned_.end(), second));
  EXPECT_EQ(firstShown(l, again), std::vector<SOCKET>{again});
  EXPECT_EQ(readable(l, again), std::vector<SOCKET>{again});
  // Both ready: the set keeps them in the order they were put in.
  SOCKET third = Own(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  connect(third, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ASSERT_TRUE(WaitFor(l, 0));
  // l has the connection of third waiting, and again is at the end of its stream. WaitFor has made
  // sure of the first, so one poll is enough.
  EXPECT_EQ(readable(l, again), (std::vector<SOCKET>{l, again}));
  EXPECT_EQ(readable(again, l), (std::vector<SOCKET>{again, l}));
  EXPECT_EQ(recv(again, buf, sizeof buf, 0), 0);
}

// A refused connect polled frame after frame with zero time shows in the
// exception set only, as it does for a waiting select.
TEST_F(Winsock, RefusedConnectPolledWithZeroTimeShowsAsAnException) {
  SOCKET closedPort = Own(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  sockaddr_in a = Loopback(0);
  ASSERT_EQ(bind(closedPort, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  a = Loopback(PortOf(closedPort));
  SOCKET s = Own(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  NonBlocking(s);
  connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  // An idle listener beside the refused socket: it must drop out of the read set and not add to
  // the count.
  SOCKET l = Listener();
  int n = 0;
  fd_set rd, ex;
  for (int i = 0; i < 5000 && n == 0; ++i) {
    // Both sets are filled again in each round, as a select that finds nothing ready leaves them
    // empty.
    FD_ZERO(&rd);
    FD_ZERO(&ex);
    FD_SET(l, &rd);
    FD_SET(s, &rd);
    FD_SET(s, &ex);
    const timeval now{0, 0};
    n = select(0, &rd, nullptr, &ex, &now);
    if (n == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // s was put in two sets but shows in one, so it counts once.
  EXPECT_EQ(n, 1);
  EXPECT_EQ(rd.fd_count, 0u);
  EXPECT_TRUE(FD_ISSET(s, &ex));
}

TEST_F(Winsock, ServicesComeFromTheFixedTable) {
  servent* ftp = getservbyname("ftp", "tcp");
  ASSERT_NE(ftp, nullptr);
  // The port is in network byte order, and the field is signed, hence the cast.
  EXPECT_EQ(ftp->s_port, static_cast<SHORT>(htons(21)));
  // A null protocol matches any, while a named one must fit too: port 21 is found for "tcp" by
  // name above but not for "udp" below.
  servent* byPort = getservbyport(htons(53), nullptr);
  ASSERT_NE(byPort, nullptr);
  EXPECT_STREQ(byPort->s_name, "domain");
  EXPECT_EQ(getservbyport(htons(53), "udp")->s_port, static_cast<SHORT>(htons(53)));
  EXPECT_EQ(getservbyport(htons(7000), nullptr), nullptr);
  EXPECT_EQ(getservbyport(htons(40000), "tcp"), nullptr);
  EXPECT_EQ(getservbyport(htons(21), "udp"), nullptr);
}

TEST_F(Winsock, DottedAddressesAndLookUps) {
  EXPECT_EQ(inet_addr("10.0.0.1"), htonl(0x0A000001));
  EXPECT_EQ(inet_addr("localhost"), INADDR_NONE);
  // This valid address has all bits set, the same value as INADDR_NONE, so the result cannot be
  // told from a failure.
  EXPECT_EQ(inet_addr("255.255.255.255"), INADDR_NONE);
  in_addr a;
  a.s_addr = inet_addr("192.168.10.200");
  EXPECT_STREQ(inet_ntoa(a), "192.168.10.200");
  hostent* h = gethostbyname("127.0.0.1");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->h_addrtype, AF_INET);
  EXPECT_EQ(h->h_length, 4);
  ULONG first;
  std::memcpy(&first, h->h_addr, 4);
  EXPECT_EQ(first, htonl(INADDR_LOOPBACK));
  char name[256];
  EXPECT_EQ(gethostname(name, sizeof name), 0);
  EXPECT_GT(std::strlen(name), 0u);
  // One byte has room for the terminating null only, so the name does not fit.
  EXPECT_EQ(gethostname(name, 1), SOCKET_ERROR);
  ULONG doc = inet_addr("192.0.2.77");  // documentation range: in no hosts file
  EXPECT_EQ(gethostbyaddr(reinterpret_cast<const char*>(&doc), 4, AF_INET), nullptr);
  EXPECT_EQ(htons(0x1234), 0x3412);
  EXPECT_EQ(ntohl(htonl(0x12345678)), 0x12345678u);
}

TEST_F(Winsock, RawIcmpIsAnUnprivilegedEchoSocketOrACleanRefusal) {
  SOCKET s = Own(socket(AF_INET, SOCK_RAW, IPPROTO_ICMP));
  // The system may not allow such a socket to this user; then the error code is all there is to
  // check.
  if (s == INVALID_SOCKET) {
    EXPECT_EQ(WSAGetLastError(), WSAEACCES);
    return;
  }
  // Type 8 is an echo request. The identifier 1033 is 0x0409, which a little-endian caller stores
  // as the bytes 0x09, 0x04.
  BYTE echo[48] = {8, 0, 0, 0, 0x09, 0x04, 0, 0};  // identifier 1033 as the caller writes it
  // Fills the last 32 bytes with 0x20 to 0x3F, a pattern to recognise in the reply.
  for (int i = 16; i < 48; ++i) echo[i] = static_cast<BYTE>(0x20 + i - 16);
  sockaddr_in to = Loopback(0);
  ASSERT_EQ(
      sendto(s, reinterpret_cast<char*>(echo), sizeof echo, 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
      48);
  ASSERT_TRUE(WaitFor(s, 0));
  BYTE reply[324];
  sockaddr_in from{};
  int fromLen = sizeof from;
  int n = recvfrom(s, reinterpret_cast<char*>(reply), sizeof reply, 0, reinterpret_cast<sockaddr*>(&from),
                   &fromLen);
  // What is received starts with the 20-byte IP header, so each offset in the message moves by 20:
  // the type to 20, the identifier to 24 and the pattern from 16 to 36.
  ASSERT_EQ(n, 20 + 48);
  // IP version 4 with a header of five 4-byte words, which is the 20 bytes counted above.
  EXPECT_EQ(reply[0], 0x45);
  EXPECT_EQ(reply[20], 0);  // echo reply
  EXPECT_EQ(reply[24], 0x09);
  EXPECT_EQ(reply[25], 0x04);
  EXPECT_EQ(std::memcmp(reply + 36, echo + 16, 32), 0);
}

}  // namespace
