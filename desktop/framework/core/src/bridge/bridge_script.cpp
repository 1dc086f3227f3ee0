// The page-side bridge: the script injected at document start into the top
// frame of every window, and the per-process key that it alone holds.
#include <openssl/rand.h>

#include <cstdio>
#include <stdexcept>

#include "velmora/framework/body_addresses.h"
#include "velmora/framework/command_bridge.h"
#include "velmora/framework/json.h"

namespace velmora::fw {

// Made on the first call and then shared. Initialisation of a function-local static is
// thread-safe, and if it throws, the next call tries again. The 32 random bytes become 64
// lowercase hex digits.
const std::string& bridge_key() {
  // Frames of other origins can reach the message handler but not this value,
  // which lives only in the closure of the top frame's bridge script.
  static const std::string key = [] {
    unsigned char bytes[32];
    // Failing here is deliberate: continuing would use a key made of uninitialised bytes.
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no randomness for the command bridge key");
    std::string hex;
    for (unsigned char b : bytes) {
      // Two hex digits plus the terminating NUL that snprintf writes.
      char two[3];
      std::snprintf(two, sizeof two, "%02x", b);
      hex += two;
    }
    return hex;
  }();
  return key;
}

namespace {

// A JSON string literal that is also safe inside any script context: only ASCII,
// and no "<", ">", "&" or line separators that could end or alter the script.
std::string script_string(const std::string& text) {
  // The true argument escapes non-ASCII characters, which covers the line separators U+2028 and
  // U+2029. The replace handler substitutes invalid UTF-8 instead of throwing. The result includes
  // its quotes, so callers add none.
  std::string json = Json(text).dump(-1, ' ', true, Json::error_handler_t::replace);
  std::string out;
  for (char c : json) {
    switch (c) {
      case '<': out += "\\u003c"; break;
      case '>': out += "\\u003e"; break;
      case '&': out += "\\u0026"; break;
      default: out += c;
    }
  }
  return out;
}

// This is a function body, which bridge_init_script wraps; that is why it may return early, when a
// bridge already exists or there is no message channel. Names such as HANDLER and BODY_KEY are
// placeholders, not JavaScript variables, and must be replaced before the script runs. listen()
// files a handler under the id that event.listen returns. emit() works on a copy of the handlers,
// so one may unlisten during delivery, and rethrows a handler's error from a timer so that the
// others still run.
constexpr const char* kScriptBody = R"js(
  if (Object.prototype.hasOwnProperty.call(window, "__VELMORA_IPC__")) return;
  var channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers[HANDLER];
  if (!channel) return;
  var post = channel.postMessage.bind(channel);
  var listeners = new Map();

  function errorText(e) {
    if (typeof e === "string") return e;
    if (e && typeof e.message === "string") return e.message;
    return String(e);
  }

  function invoke(command, args) {
    return new Promise(function (resolve, reject) {
      var message;
      try {
        message = JSON.stringify({ key: KEY, command: String(command), args: args === undefined ? {} : args });
      } catch (e) {
        reject("invalid args for command " + String(command) + ": " + errorText(e));
        return;
      }
      post(message).then(function (reply) {
        var answer = reply;
        if (typeof reply === "string") {
          try { answer = JSON.parse(reply); } catch (e) { reject("Malformed reply to command " + String(command)); return; }
        }
        if (answer && answer.ok === true) resolve(answer.value === undefined ? null : answer.value);
        else reject(answer && typeof answer.error === "string" ? answer.error : JSON.stringify(answer && answer.error));
      }, function (e) { reject(errorText(e)); });
    });
  }

  function listen(event, handler) {
    if (typeof handler !== "function") return Promise.reject("listen needs a handler function");
    return invoke("event.listen", { event: event }).then(function (id) {
      var forEvent = listeners.get(event);
      if (!forEvent) { forEvent = new Map(); listeners.set(event, forEvent); }
      forEvent.set(id, handler);
      return function unlisten() {
        if (forEvent.delete(id)) invoke("event.unlisten", { event: event, eventId: id }).catch(function () {});
      };
    });
  }

  // Native code delivers events here, with both values passed as arguments.
  function emit(event, payloadJson) {
    var forEvent = listeners.get(event);
    if (!forEvent || forEvent.size === 0) return;
    var payload;
    try { payload = payloadJson === undefined ? null : JSON.parse(payloadJson); } catch (e) { return; }
    Array.from(forEvent.values()).forEach(function (handler) {
      try { handler(payload, event); } catch (e) { setTimeout(function () { throw e; }, 0); }
    });
  }

  // The raw bytes of an HTTP facility body move through a one-time address on
  // the embedded origin; the claim carries the key, which only this closure has.
  var nativeFetch = typeof window.fetch === "function" ? window.fetch.bind(window) : null;
  var bodyOrigin = BODY_ORIGIN;
  var bodyAddress = /^\/__velmora\/body\/[0-9a-f]{32}$/;
  // Where the shell's web-process extension runs, it hands a body over whole
  // (one copy, rather than the engine's 8 KiB reads of an address); only this
  // closure keeps its carrier.
  var carrier = window[CARRIER];
  if (carrier) delete window[CARRIER];
  var bodyKey = BODY_KEY;
  function carried(address, init) {
    var id = address.slice(address.lastIndexOf("/") + 1);
    var sending = init.body !== undefined && init.body !== null;
    if (init.signal && init.signal.aborted) return Promise.reject(init.signal.reason);
    return new Promise(function (resolve, reject) {
      function settle(outcome, value) {
        if (outcome === "refused") resolve(new Response(null, { status: 404, headers: { "cache-control": "no-store" } }));
        else if (outcome !== "ok") reject(new TypeError(typeof value === "string" ? value : "The body could not be handed over"));
        else if (sending) resolve(new Response(null, { status: 204, headers: { "cache-control": "no-store" } }));
        else resolve(new Response(value, { status: 200, headers: { "cache-control": "no-store", "content-type": "application/octet-stream" } }));
      }
      var bytes = init.body;
      if (sending && ArrayBuffer.isView(bytes) && !(bytes instanceof Uint8Array))
        bytes = new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength);
      if (sending) carrier.send(id, bodyKey, bytes, settle);
      else carrier.take(id, bodyKey, settle);
    });
  }
  function body(address, init) {
    if (!nativeFetch || !bodyOrigin || location.protocol + "//" + location.host !== bodyOrigin ||
        typeof address !== "string" || !bodyAddress.test(address)) {
      return Promise.reject("Not a body address");
    }
    if (carrier && init && init.whole === true &&
        (init.body === undefined || init.body === null || ArrayBuffer.isView(init.body) || init.body instanceof ArrayBuffer)) {
      return carried(address, init);
    }
    var headers = {};
    headers[BODY_HEADER] = bodyKey;
    var sending = init && init.body !== undefined && init.body !== null;
    var options = { method: sending ? "POST" : "GET", headers: headers, cache: "no-store", credentials: "omit",
                    redirect: "error", referrerPolicy: "no-referrer" };
    if (sending) options.body = init.body;
    if (init && init.signal) options.signal = init.signal;
    return nativeFetch(bodyOrigin + address, options);
  }

  var label = LABEL;
  Object.defineProperty(window, "__VELMORA_IPC__", {
    value: Object.freeze({
      invoke: invoke,
      listen: listen,
      body: body,
      __emit: emit,
      metadata: Object.freeze({
        currentWindow: Object.freeze({ label: label }),
        currentWebview: Object.freeze({ label: label })
      })
    }),
    writable: false,
    enumerable: false,
    configurable: false
  });
)js";

// Replaces the first occurrence only and returns the text unchanged if the token is absent.
// Rewording a statement in the script therefore means changing its token in bridge_init_script as
// well.
std::string replace_token(std::string text, const std::string& token, const std::string& value) {
  auto at = text.find(token);
  if (at != std::string::npos) text.replace(at, token.size(), value);
  return text;
}

}  // namespace

// Fills the placeholders and returns the complete script. Most tokens are whole statements, so
// that a replacement hits the intended place. The result contains the key in clear text, so it
// should not be logged or handed to page code.
std::string bridge_init_script(const std::string& key, const std::string& window_label,
                               const std::string& local_origin) {
  std::string body = kScriptBody;
  // body() compares this with location.protocol + "//" + location.host, so the origin must have
  // that exact form, without a trailing slash or path.
  body = replace_token(body, "var bodyOrigin = BODY_ORIGIN;", "var bodyOrigin = " + script_string(local_origin) + ";");
  // Used by the fetch route of body(), which sends POST when there is something to upload and GET
  // otherwise.
  body = replace_token(body, "headers[BODY_HEADER] = bodyKey;",
                       "headers[" + script_string(kBodyClaimHeader) + "] = bodyKey;");
  // Both routes present this value: fetch as a header, the carrier as an argument next to the id,
  // which is the last segment of the address.
  body = replace_token(body, "var bodyKey = BODY_KEY;", "var bodyKey = " + script_string(key) + ";");
  // The script takes the carrier from window into a local variable. It is used only when the
  // caller sets whole to true and the body is absent, a typed view or an ArrayBuffer; other
  // requests go through fetch.
  body = replace_token(body, "var carrier = window[CARRIER];",
                       "var carrier = window[" + script_string(kBodyCarrierName) + "];");
  // The placeholder occurs twice and replace_token changes one occurrence, so each statement has
  // its own call. Both must receive the same name, or the carrier would stay reachable on window.
  body = replace_token(body, "if (carrier) delete window[CARRIER];",
                       "if (carrier) delete window[" + script_string(kBodyCarrierName) + "];");
  // The brackets stay, turning the placeholder into a property lookup by string.
  body = replace_token(body, "[HANDLER]", "[" + script_string(kBridgeHandlerName) + "]");
  // Puts the key into each message invoke() posts; Router::on_message refuses a message without
  // it. invoke() resolves on a reply like {"ok":true,"value":5} with 5, and rejects with the error
  // text otherwise.
  body = replace_token(body, "key: KEY", "key: " + script_string(key));
  // Replaced last, so text inside a window label is never searched for the tokens above. The one
  // label serves both currentWindow and currentWebview.
  body = replace_token(body, "var label = LABEL;", "var label = " + script_string(window_label) + ";");
  // The wrapper gives the variables function scope, out of reach of page scripts. "use strict"
  // takes effect only as the function's first statement, so it goes before the body.
  return "(function () {\n  \"use strict\";" + body + "})();\n";
}

}  // namespace velmora::fw
