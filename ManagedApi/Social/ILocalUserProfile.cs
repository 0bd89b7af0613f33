using System;

namespace KestoEngine.SocialPlatforms
{
    public interface ILocalUserProfile : IUserProfile
    {
        void Authenticate(Action<bool> callback);
        void LoadFriends(Action<bool> callback);
        IUserProfile[] friends { get; }
        bool authenticated { get; }
        bool underage { get; }
    }
}
