using System.Runtime.CompilerServices;

// The kit's tests reset its static state between cases.
[assembly: InternalsVisibleTo("KestoUIKitTests")]
