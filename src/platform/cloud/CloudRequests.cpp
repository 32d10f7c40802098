/*
 * Takes a request from its caller to its answer over the link to the server. Request may settle it
 * early through a fault, the offline check or a scripted answer; otherwise Enqueue files it in
 * `requests` under a fresh id, and SendWaiting sends it once the connection and the token allow.
 * OnReply finds the entry by that id and ends it through Finish or, after a first token refusal,
 * has it sent again. Renewing the token is itself such a request, and holds the others back until
 * it is answered.
 */
#include <utility>

#include "backend/Endpoint.h"
#include "base/Clock.h"
#include "platform/cloud/CloudConnection.h"

namespace vorlane {
namespace {

CloudResult TimedOut() {
    return {CloudErrorCode::DeadlineExceeded, "no reply in time"};
}

CloudResult ResultOf(Json& reply) {
    const Json& error = reply["error"];
    if (error.IsNull()) return {.value = std::move(reply.Slot("value"))};

    const int code = error["code"].AsInt();
    // A code below 1 or beyond Unavailable becomes Unknown, so the cast never yields a value
    // outside that range.
    const bool isKnown = code > 0 && code <= static_cast<int>(CloudErrorCode::Unavailable);
    return {isKnown ? static_cast<CloudErrorCode>(code) : CloudErrorCode::Unknown, error["message"].AsText()};
}

/// The server turned the token down, and so did nothing.
bool IsTokenRefusal(const CloudResult& result) {
    return result.code == CloudErrorCode::Unauthenticated && result.message.starts_with("token_");
}

/// What a fault's `target` is looked for in.
std::string TargetOf(const Json& message) {
    std::string target = message["path"].AsText(message["name"].AsText());
    if (target.empty()) {
        // Without a path or a name the children's keys are the target: a and b give "a b ".
        for (const JsonMember& child : message["children"].Members()) target += child.key + ' ';
    }
    return target;
}

}  // namespace

void CloudConnection::Request(const std::string& operation, Json message, CloudCallback done, Signed isSigned) {
    // The delay wrapper calls `done` unchecked, so an empty one is replaced first.
    if (!done) done = [](const CloudResult&) {};

    const std::string target = TargetOf(message);
    if (recorder.IsRecording()) recorder.Record(operation, target, operation == "call" ? message["data"] : message);

    if (const std::optional<CloudFault> fault = faults.Take(operation, target)) {
        using Effect = CloudFault::Effect;
        if (fault->effect == Effect::Fail) return Answer(done, {fault->code, fault->message});

        if (fault->effect == Effect::Delay) {
            // The delay starts when the result is there. The result is copied, since the reference
            // does not outlast the call.
            done = [this, done, seconds = fault->seconds](const CloudResult& result) {
                PostAfter(seconds, [done, result] { done(result); });
            };
        } else {
            // This takes the callback away: the caller hears of a timeout and nothing else, even
            // when the request goes on below and is carried out.
            PostAfter(kRequestSeconds, [done = std::exchange(done, {})] { done(TimedOut()); });
            if (fault->effect == Effect::LoseRequest) return;
        }
    }

    if (offline || !IsStarted()) return Answer(done, {CloudErrorCode::Unavailable, "the device is offline"});

    // Taken only once the request could leave the device, since the server is what it answers for.
    if (std::optional<CloudAnswer> scripted = recorder.TakeAnswer(operation, target)) {
        CloudResult answer{.code = scripted->code, .message = std::move(scripted->message)};
        if (answer.Ok()) answer.value = std::move(scripted->value);
        if (!scripted->carriedOut) return Answer(done, std::move(answer));
        // The request still goes out, but its real result gives way to the scripted one. `done` is
        // empty if a fault has taken it.
        if (done) done = [done, answer = std::move(answer)](const CloudResult&) { done(answer); };
    }
    // The uid ties a signed request to the present user. With nobody signed in it is empty, and
    // the request goes without a token.
    Enqueue(
        operation,
        {.message = std::move(message), .done = std::move(done), .uid = isSigned == Signed::Yes ? session.Uid() : ""});
}

void CloudConnection::Ping(CloudCallback done) {
    if (offline || !IsStarted()) return Answer(done, {CloudErrorCode::Unavailable, "the device is offline"});
    Enqueue("hello", {.message = Json::Object({{"protocol", backend::kProtocolVersion}}),
                      .done = std::move(done),
                      .uid = session.Uid()});
}

void CloudConnection::Enqueue(const std::string& operation, Pending request) {
    request.message.Set("id", ++lastId).Set("op", operation);
    // Waiting for a connection or a token counts too, and a resend does not extend it.
    request.deadline = Clock::MonotonicSeconds() + kRequestSeconds;
    // A renewal cannot wait for SendWaiting, which sends nothing while `renewingToken` is set.
    if (request.internal) {
        request.sent = true;
        link->Send(request.message.Dump());
    }
    requests.emplace(lastId, std::move(request));
    SendWaiting();
}

void CloudConnection::SendWaiting() {
    if (!connected || renewingToken) return;
    // Every waiting request, signed or not, is held until the token is there.
    if (session.User() && session.token.empty()) return RenewToken();

    for (auto next = requests.begin(); next != requests.end();) {
        // The iterator moves on first, because Finish removes the entry.
        auto& [id, request] = *next++;
        if (request.sent) continue;
        if (!request.uid.empty() && request.uid != session.Uid()) {
            Finish(id, {CloudErrorCode::Cancelled, "the user has changed"});
            continue;
        }

        // Set at each sending, so that a resend carries the renewed token. The size is measured
        // afterwards, token included.
        if (!request.uid.empty()) request.message.Set("token", session.token);
        std::string text = request.message.Dump();
        if (text.size() > backend::kMaxRequestBytes) {
            // The server would close the connection over it.
            Finish(id, {CloudErrorCode::ResourceExhausted, "the request is too large"});
            continue;
        }
        request.sent = true;
        link->Send(std::move(text));
    }
}

void CloudConnection::RenewToken() {
    renewingToken = true;
    const auto onReply = [this, refreshToken = session.RefreshToken()](const CloudResult& result) {
        // The refresh token was refused: the result's null value makes SetSession sign the user
        // out. Other failures never reach SetSession.
        const bool userIsGone = result.code == CloudErrorCode::Unauthenticated;
        if (!result.Ok() && !userIsGone) return Disconnect(result.message);

        // If the refresh token has changed since, this grant belongs to an earlier sign-in and is
        // dropped.
        if (refreshToken == session.RefreshToken()) SetSession(result.value);
        renewingToken = false;
        SendWaiting();
    };
    Enqueue("auth.refresh",
            {.message = Json::Object({{"refreshToken", session.RefreshToken()}}), .done = onReply, .internal = true});
}

void CloudConnection::SetSession(const Json& grant) {
    const std::string formerUid = session.Uid();
    if (grant.IsNull()) {
        session.Clear();
    } else {
        session.Adopt(grant);
    }
    if (session.Uid() == formerUid) return;

    Announce(kUserPath);
    // The listeners were let in on the former user's rights.
    if (!formerUid.empty()) AttachAll();
}

void CloudConnection::OnReply(Json& reply) {
    const auto found = requests.find(reply["id"].AsInt64());
    if (found == requests.end()) return;
    Pending& request = found->second;

    CloudResult result = ResultOf(reply);
    // The first token refusal sets the flag and goes on to a resend; a second one finds it set and
    // is passed to the caller.
    if (!IsTokenRefusal(result) || std::exchange(request.tokenWasRenewed, true)) {
        return Finish(found->first, std::move(result));
    }
    // Two requests sent with the same token may both be refused. The second refusal must not
    // discard the token that the first has had renewed.
    if (request.message["token"].AsText() == session.token) session.token.clear();
    request.sent = false;
    SendWaiting();
}

void CloudConnection::Finish(int64_t id, CloudResult result) {
    // `id` must be in `requests`. It is taken by value, as callers pass the key of the very entry
    // removed here.
    Pending request = std::move(requests.extract(id).mapped());
    if (request.internal) {
        request.done(result);
    } else {
        Answer(std::move(request.done), std::move(result));
    }
}

bool CloudConnection::AwaitsReply() const {
    return link && !requests.empty();
}

void CloudConnection::ExpireRequests() {
    // Ids rise and each request gets the same time, so the first entry is the first to expire.
    if (requests.empty() || Clock::MonotonicSeconds() < requests.begin()->second.deadline) return;

    // A server that leaves one request unanswered for so long is of no use to the later ones either.
    Finish(requests.begin()->first, TimedOut());
    if (link) Disconnect("the server does not answer");
}

}  // namespace vorlane
