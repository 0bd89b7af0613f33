#pragma once

// The internal calls of KestoEngine.LocalNotification, RemoteNotification and
// NotificationServices over the shell's notification services.
bool RegisterNotificationBindings();
// Adds the registration once; call before the runtime starts.
void AddNotificationBindingsRegistration();
