/*
 * Runs a one-connection-at-a-time HTTP stub on a loopback port, served by its own thread. run
 * accepts a client, and serve reads the request, records it and answers with the current Reply.
 * The Reply can hold the answer back until the released flag is set, or cut it off halfway. The
 * reply and the recorded requests are shared with the test thread under lock, and released is an
 * atomic.
 */
#include "LocalHttpServer.h"

#include "Environment.h"

#if JUCE_WINDOWS
 #include <winsock2.h>
#else
 #include <sys/socket.h>
#endif

namespace zq6::test
{
namespace
{
constexpr int pollMs = 10;
constexpr int requestTimeoutMs = 5000;

// A client that hangs up early must not kill the test process (Windows raises no signal for it).
#if JUCE_WINDOWS
constexpr int sendFlags = 0;
#else
// Without this flag, writing to a socket the client has closed raises SIGPIPE.
constexpr int sendFlags = MSG_NOSIGNAL;
#endif

// Loops because send may write only part of the data. A send error ends it quietly, with the rest
// unsent.
void sendAll(juce::StreamingSocket& client, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size())
    {
        const auto n = ::send(client.getRawSocketHandle(), data.data() + sent,
                              static_cast<int>(data.size() - sent), sendFlags);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}

std::string statusLine(int code, size_t contentLength)
{
    // Each connection serves one request, so the reply announces that it closes.
    return "HTTP/1.1 " + std::to_string(code) + " Reply\r\nContent-Type: application/json\r\nContent-Length: "
           + std::to_string(contentLength) + "\r\nConnection: close\r\n\r\n";
}

// Reads until the text holds `wanted` bytes or the end of the headers; false on a closed socket.
bool readMore(juce::StreamingSocket& client, std::string& text)
{
    // A client that sends nothing within 5 seconds counts as gone.
    if (client.waitUntilReady(true, requestTimeoutMs) != 1)
        return false;
    char buffer[4096];
    const auto n = client.read(buffer, sizeof(buffer), false);
    if (n <= 0)
        return false;
    text.append(buffer, static_cast<size_t>(n));
    return true;
}
} // namespace

LocalHttpServer::LocalHttpServer() : juce::Thread("LocalHttpServer")
{
    // Requests to this server must never go through a proxy.
    setEnvironment("no_proxy", "127.0.0.1,localhost");
    setEnvironment("NO_PROXY", "127.0.0.1,localhost");
    // Port 0 lets the system choose a free port, which is then read back into port.
    listener.createListener(0, "127.0.0.1");
    port = listener.getBoundPort();
    startThread();
}

LocalHttpServer::~LocalHttpServer()
{
    signalThreadShouldExit();
    // run polls every 10 ms, so it sees the exit request quickly.
    stopThread(10000);
    listener.close();
}

void LocalHttpServer::setReply(Reply newReply)
{
    const std::scoped_lock guard(lock);
    reply = std::move(newReply);
    // Each new reply starts held again, so a stall in it waits for a fresh release.
    released.store(false);
}

std::vector<LocalHttpServer::Received> LocalHttpServer::received() const
{
    const std::scoped_lock guard(lock);
    return requests;
}

juce::var LocalHttpServer::Received::json() const
{
    return juce::JSON::parse(juce::String::fromUTF8(body.data(), static_cast<int>(body.size())));
}

int LocalHttpServer::unusedPort()
{
    juce::StreamingSocket probe;
    probe.createListener(0, "127.0.0.1");
    const auto free = probe.getBoundPort();
    probe.close();
    return free;
}

void LocalHttpServer::run()
{
    while (!threadShouldExit())
    {
        if (listener.waitUntilReady(true, pollMs) != 1)
            continue;
        if (std::unique_ptr<juce::StreamingSocket> client { listener.waitForNextConnection() })
            serve(*client);
    }
}

void LocalHttpServer::serve(juce::StreamingSocket& client)
{
    Received request;
    if (!readRequest(client, request))
        return;

    Reply current;
    {
        const std::scoped_lock guard(lock);
        requests.push_back(request);
        // The reply is copied under lock, so a setReply made during serving does not change this
        // answer.
        current = reply;
    }

    // A 10-byte body is sent as 5 bytes and then the remaining 5.
    const auto half = current.body.size() / 2;
    if (current.stall == Stall::beforeHeaders && !holdUntilReleased(client))
        return;
    sendAll(client, statusLine(current.code, current.body.size()));

    if (current.stall == Stall::afterPartialBody || current.truncated)
    {
        sendAll(client, current.body.substr(0, half));
        // A truncated reply closes after the first half. afterPartialBody sends the rest only once
        // released.
        if (current.truncated || !holdUntilReleased(client))
            return;
        sendAll(client, current.body.substr(half));
        return;
    }
    sendAll(client, current.body);
}

bool LocalHttpServer::readRequest(juce::StreamingSocket& client, Received& request)
{
    std::string text;
    size_t headerEnd = std::string::npos;
    while ((headerEnd = text.find("\r\n\r\n")) == std::string::npos)
        if (!readMore(client, text))
            return false;

    const auto lines = juce::StringArray::fromLines(juce::String(text.substr(0, headerEnd)));
    const auto requestLine = juce::StringArray::fromTokens(lines[0], " ", {});
    request.method = requestLine[0];
    request.path = requestLine[1];
    for (int i = 1; i < lines.size(); ++i)
        request.headers.set(lines[i].upToFirstOccurrenceOf(":", false, false).trim().toLowerCase(),
                            lines[i].fromFirstOccurrenceOf(":", false, false).trim());

    // Clients that wait for this interim answer would otherwise hold back the body.
    if (request.headers["expect"].equalsIgnoreCase("100-continue"))
        sendAll(client, "HTTP/1.1 100 Continue\r\n\r\n");

    // A missing Content-Length reads as 0, which gives an empty body.
    const auto length = static_cast<size_t>(request.headers["content-length"].getLargeIntValue());
    std::string body = text.substr(headerEnd + 4);
    while (body.size() < length)
        if (!readMore(client, body))
            return false;
    // Bytes beyond the announced length are dropped.
    request.body = body.substr(0, length);
    return true;
}

bool LocalHttpServer::holdUntilReleased(juce::StreamingSocket& client)
{
    while (!threadShouldExit())
    {
        if (released.load())
            return true;
        if (client.waitUntilReady(true, pollMs) == 1)
        {
            char byte = 0;
            // Bytes that arrive while the reply is held are read and discarded, so a client that
            // hangs up ends the wait with false.
            if (client.read(&byte, 1, false) <= 0)
                return false;
        }
    }
    return false;
}
} // namespace zq6::test
