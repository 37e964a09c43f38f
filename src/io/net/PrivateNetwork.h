#pragma once

#include <QNetworkAccessManager>

#include <memory>

namespace brenlux {

// A network access manager that neither keeps nor sends cookies and keeps no cache: requests
// made on the user's behalf to outside services carry only what the caller puts in them.
std::unique_ptr<QNetworkAccessManager> makePrivateNetworkManager();

} // namespace brenlux
